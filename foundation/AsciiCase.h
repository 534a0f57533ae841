// ASCII-only case folding: key and section matching must not follow the process
// locale (in some locales 'I' and 'i' are not a case pair).
#pragma once

#include <cstddef>

inline char AsciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whether the n bytes at a and b are equal without regard to ASCII letter case.
inline bool AsciiEqualNoCase(const char* a, const char* b, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i]))
            return false;
    return true;
}
