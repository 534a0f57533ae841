#include "foundation/CStrList.h"

#include <cstring>

int CStrList::ReadFile(const char* path)
{
    m_arrLines.RemoveAll();
    if (!m_arrText.LoadFile(path, kMaxFileBytes)) {
        m_arrText.RemoveAll();
        return 0;
    }
    return Split();
}

int CStrList::ReadBuffer(const char* data, int size)
{
    m_arrLines.RemoveAll();
    m_arrText.SetSize(size > 0 && data ? size : 0);
    if (m_arrText.GetSize() == 0)
        return 0;
    std::memcpy(m_arrText.GetData(), data, static_cast<size_t>(size));
    return Split();
}

int CStrList::Split()
{
    char* text = m_arrText.GetData();
    const int size = m_arrText.GetSize();
    int lineFeeds = 0;
    for (int i = 0; i < size; ++i)
        lineFeeds += (text[i] == '\n');
    if (lineFeeds == 0)
        return 0;
    m_arrLines.SetSize(lineFeeds);
    // Line k starts right after the LF that ends line k - 1. Every LF and CR becomes a
    // NUL, so a line's text ends at its first CR or at its LF; bytes after the last LF
    // are not a line.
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
