// CPkgReader: takes the bytes of the stream as they arrive and hands out whole packages.
//
// Every text form the writer of the other side may use is read: 8-bit text with a 1-, 3-,
// 7- or 15-byte length prefix, and 16-bit (UTF-16) text marked by 0xFF 0xFFFE, which is
// converted to the wire's 8-bit form (Windows-1252 or UTF-8, see WireText.h) and cut to
// kMaxPkgTextLength bytes between characters. A length is checked against
// kMaxPkgTextLength as soon as its prefix is complete, before the text is waited for or
// anything is allocated for it. After an error the reader takes nothing more.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "net/CPkg.h"

// The longest text a package may carry, in characters (8-bit bytes or 16-bit units).
// The longest text the program sends is a hello with a long nickname; chat chunks are 40
// characters, at most 160 bytes in UTF-8.
constexpr uint32_t kMaxPkgTextLength = 65535;

class CPkgReader
{
public:
    enum class Result
    {
        NeedMore,  // no whole package yet: feed more bytes
        Package,   // one package was taken out
        Error,     // the stream is malformed; see GetError()
    };

    // Appends bytes that have arrived. Refused (false) after an error.
    bool Feed(const uint8_t* pData, size_t nSize);

    // Takes the next whole package out of what has been fed.
    Result Next(CPkg& pkg);

    // A whole package (or a malformed one) waits to be taken out.
    bool HasPackage() const;

    bool HasError() const { return !m_strError.empty(); }
    const std::string& GetError() const { return m_strError; }
    // Bytes fed but not yet taken out as packages (an incomplete package at the end).
    size_t Buffered() const { return m_buffer.size() - m_nStart; }
    void Reset();

private:
    std::vector<uint8_t> m_buffer;
    size_t m_nStart = 0;  // first byte not yet taken out
    std::string m_strError;
};

// Reads exactly one package from a complete buffer: Package when [data, data + size)
// starts with a whole package (nUsed is then its length), NeedMore when it is cut
// short, Error (with a reason) when it is malformed.
CPkgReader::Result ParsePackage(const uint8_t* pData, size_t nSize, CPkg& pkg, size_t& nUsed, std::string& error);
