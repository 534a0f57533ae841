#include "foundation/CStrList.h"

#include <cstring>

#include <sys/stat.h>

int CStrList::ReadFile(const char* path)
{
    m_arrLines.RemoveAll();
    if (!m_arrText.LoadFile(path, kMaxFileBytes)) {
        m_arrText.RemoveAll();
        struct stat st;
        const bool bRegular = path && ::stat(path, &st) == 0 && S_ISREG(st.st_mode);
        m_fault = !bRegular                    ? Fault::Unreadable
                  : st.st_size > kMaxFileBytes ? Fault::TooLarge
                  : st.st_size == 0            ? Fault::Empty
                                               : Fault::Unreadable;
        return 0;
    }
    return Split();
}

int CStrList::ReadBuffer(const char* data, int size)
{
    m_arrLines.RemoveAll();
    m_arrText.SetSize(size > 0 && data ? size : 0);
    if (m_arrText.GetSize() == 0) {
        m_fault = Fault::Empty;
        return 0;
    }
    std::memcpy(m_arrText.GetData(), data, static_cast<size_t>(size));
    return Split();
}

int CStrList::Split()
{
    const int size = m_arrText.GetSize();
    // The last line need not end in a line feed: bytes after the last LF are a line too.
    // They are given a NUL of their own (one spare byte), so every line ends in one.
    m_arrText.Add('\0');
    char* text = m_arrText.GetData();
    int lines = 0;
    for (int i = 0; i < size; ++i)
        lines += (text[i] == '\n');
    if (size > 0 && text[size - 1] != '\n')
        ++lines;
    m_arrLines.SetSize(lines);
    // Line k starts right after the LF that ends line k - 1. Every LF and CR becomes a
    // NUL, so a line's text ends at its first CR or at its LF.
    int line = 0;
    int start = 0;
    for (int i = 0; i < size; ++i) {
        if (text[i] == '\n') {
            m_arrLines[line++] = start;
            start = i + 1;
            text[i] = '\0';
        } else if (text[i] == '\r') {
            text[i] = '\0';
        }
    }
    if (line < lines)
        m_arrLines[line] = start;
    m_fault = Fault::None;
    return 1;
}

CStr CStrList::GetAt(int i) const
{
    CStr line;
    if (i >= 0 && i < GetCount())
        line = m_arrText.GetData() + m_arrLines[i];
    return line;
}

char* CStrList::GetLine(int i)
{
    if (i >= 0 && i < GetCount())
        return m_arrText.GetData() + m_arrLines[i];
    m_szNone[0] = '\0';
    return m_szNone;
}
