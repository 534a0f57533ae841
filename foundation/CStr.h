// CStr: a NUL-terminated text on a byte array. GetLength counts the NUL.
#pragma once

#include <cstring>

#include "foundation/CArr.h"

class CStr
{
public:
    CStr() { Empty(); }
    CStr(const char* s) { *this = s; }
    CStr(const CStr& other) : m_text(other.m_text) {}

    void Empty()
    {
        m_text.SetSize(1);
    }

    CStr& operator=(const char* s)
    {
        if (!s) {
            Empty();
            return *this;
        }
        const char* base = m_text.GetData();
        if (base && s >= base && s < base + m_text.GetSize()) {
            CArr<char> copy(m_text);  // s lies in our own text: keep it alive while we copy
            return *this = copy.GetData() + (s - base);
        }
        const int n = static_cast<int>(std::strlen(s));
        m_text.SetSize(n + 1);
        std::memcpy(m_text.GetData(), s, static_cast<size_t>(n));
        return *this;
    }

    CStr& operator=(const CStr& other)
    {
        if (this != &other)
            m_text = other.m_text;
        return *this;
    }

    const char* c_str() const { return m_text.GetData(); }
    operator const char*() const { return c_str(); }

    // Length of the text plus one for its NUL.
    int GetLength() const { return m_text.GetSize(); }

    bool operator==(const char* s) const { return s && std::strcmp(c_str(), s) == 0; }

private:
    CArr<char> m_text;
};
