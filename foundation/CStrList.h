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

    // Why the last ReadFile or ReadBuffer found no line.
    enum class Fault
    {
        None,        // the text was split into lines
        Unreadable,  // missing, unreadable or not a regular file
        Empty,       // no byte at all
        TooLarge,    // larger than kMaxFileBytes
    };

    // Splits the file into lines: 1 when it holds at least one byte, 0 when it is missing,
    // unreadable, not a regular file, empty or too large (GetFault says which).
    int ReadFile(const char* path);

    // The same split over bytes already in memory (size bytes from data).
    int ReadBuffer(const char* data, int size);

    Fault GetFault() const { return m_fault; }

    int GetCount() const { return m_arrLines.GetSize(); }

    // Line i as a string; the empty text for a line that does not exist.
    CStr GetAt(int i) const;

    // The text of line i, NUL-terminated, which readers may change in place (it never
    // grows). A line that does not exist gives an empty text.
    char* GetLine(int i);

private:
    int Split();

    // The file's bytes with every CR and LF turned into a NUL, and one NUL after them; a
    // line's text runs from its start to the first NUL.
    CArr<char> m_arrText;
    // The offset of each line's first byte in m_arrText.
    CArr<int> m_arrLines;
    Fault m_fault = Fault::None;
    char m_szNone[1] = {'\0'};
};
