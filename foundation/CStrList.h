// CStrList: the lines of a text file while the text store reads it.
#pragma once

#include "foundation/CArr.h"
#include "foundation/CStr.h"

class CStrList
{
public:
    // Largest file the text store reads (settings and saved games are a few KB).
    static constexpr long kMaxFileBytes = 16L * 1024 * 1024;

    CStrList() = default;
    virtual ~CStrList() = default;
    CStrList(const CStrList&) = delete;
    CStrList& operator=(const CStrList&) = delete;

    // Splits the file into lines: 1 when it holds at least one line end, 0 when it is
    // missing, unreadable, not a regular file, empty, too large or holds no LF.
    int ReadFile(const char* path);

    // The same split over bytes already in memory (size bytes from data).
    int ReadBuffer(const char* data, int size);

    int GetCount() const { return m_arrLines.GetSize(); }

    // Line i as a string; the empty text for a line that does not exist.
    CStr GetAt(int i) const;

    // The text of line i, NUL-terminated, which readers may change in place (it never
    // grows). A line that does not exist gives an empty text.
    char* GetLine(int i);

private:
    int Split();

    // The file's bytes with every CR and LF turned into a NUL; a line's text runs from
    // its start to the first NUL.
    CArr<char> m_arrText;
    // The offset of each line's first byte in m_arrText.
    CArr<int> m_arrLines;
    char m_szNone[1] = {'\0'};
};
