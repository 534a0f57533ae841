/*
 * Reads and writes the section-and-item text format. LoadLines trims each line, cuts the lines
 * into blocks at every line starting with '[' and hands each block to the first section whose head
 * matches. Save writes the header and then every section through CAtomicFile, so a failed write
 * leaves the old file.
 */
#include "foundation/CFileStorage.h"

#include <cstdio>
#include <cstring>

#include "foundation/AsciiCase.h"
#include "foundation/AtomicFile.h"

void CFileStorage::SetFileName(const char* name)
{
    if (name)
        m_strFileName = name;
}

CIniPartition* CFileStorage::AddPartition(const char* name)
{
    CIniPartition* part = m_arrPartitions.AddNew();
    part->SetName(name);
    return part;
}

int CFileStorage::Load(const char* fileName)
{
    SetFileName(fileName);
    // Refusals are cleared even when the read fails.
    m_refusals.clear();
    CStrList lines;
    if (!lines.ReadFile(m_strFileName.c_str()))
        return 0;
    return LoadLines(lines);
}

// A head is "[", the name in any ASCII case and one more character of any kind.
CIniPartition* CFileStorage::FindHead(const char* line)
{
    const size_t len = std::strlen(line);
    for (int i = 0; i < m_arrPartitions.GetCount(); ++i) {
        CIniPartition* part = m_arrPartitions.GetAt(i);
        const char* name = part->GetName();
        const size_t n = std::strlen(name);
        // The length test allows exactly one character after the name. For example, "Board"
        // matches "[board]" and "[BOARD]".
        if (len == n + 2 && AsciiEqualNoCase(line + 1, name, n))
            return part;
    }
    return nullptr;
}

int CFileStorage::LoadLines(CStrList& lines)
{
    m_refusals.clear();
    const int count = lines.GetCount();
    for (int i = 0; i < count; ++i) {
        char* text = lines.GetLine(i);
        size_t len = std::strlen(text);
        // Trailing blanks are cut in place first, so head length checks and item values do not see
        // them.
        while (len > 0 && (text[len - 1] == ' ' || text[len - 1] == '\t'))
            text[--len] = '\0';
    }

    int i = 0;
    while (i < count) {
        const char* text = lines.GetLine(i);
        if (text[0] != '[') {
            ++i;
            continue;
        }
        int end = i + 1;
        // A block runs to the next '[' line or the end. Lines before the first head, and blocks
        // with no matching section, are skipped.
        while (end < count && lines.GetLine(end)[0] != '[')
            ++end;
        if (CIniPartition* part = FindHead(text))
            part->Read(lines, i + 1, end, &m_refusals);
        i = end;
    }
    return 1;
}

int CFileStorage::Save(const char* fileName)
{
    SetFileName(fileName);
    CAtomicFile out;
    if (!out.Open(m_strFileName.c_str()))
        return 0;
    FILE* f = out.File();
    bool ok = std::fputs(m_strHeader.c_str(), f) >= 0 && std::fputc('\n', f) != EOF;
    // An exception from any section's Write counts as a failed write.
    try {
        for (int i = 0; ok && i < m_arrPartitions.GetCount(); ++i)
            ok = m_arrPartitions.GetAt(i)->Write(f) != 0;
    } catch (...) {
        ok = false;
    }
    if (!ok) {
        // Removes the temporary file; the target is untouched.
        out.Abort();
        return 0;
    }
    return out.Commit() ? 1 : 0;
}
