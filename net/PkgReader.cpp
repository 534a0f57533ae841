/*
 * Splits a byte stream into packages. Feed appends bytes to a buffer. Next parses from m_nStart
 * with ParsePackage and moves past each whole package, while HasPackage parses the same bytes into
 * a scratch package without moving. A parse that runs short returns NeedMore and consumes nothing,
 * so the same bytes are parsed again after the next Feed. An Error leaves a non-empty m_strError,
 * which blocks Feed and Next until Reset.
 */
#include "net/PkgReader.h"

#include <cstring>

#include "net/WireText.h"

namespace {

// A cursor over the bytes at hand; every read says whether the bytes were there.
class Cursor
{
public:
    Cursor(const uint8_t* p, size_t n) : m_p(p), m_n(n) {}

    bool Byte(uint8_t& v)
    {
        if (m_pos + 1 > m_n)
            return false;
        v = m_p[m_pos++];
        return true;
    }
    // Little-endian: the bytes 34 12 give 0x1234.
    bool Number(int nBytes, uint64_t& v)
    {
        if (m_pos + size_t(nBytes) > m_n)
            return false;
        v = 0;
        for (int i = 0; i < nBytes; ++i)
            v |= uint64_t(m_p[m_pos + size_t(i)]) << (8 * i);
        m_pos += size_t(nBytes);
        return true;
    }
    size_t Left() const { return m_n - m_pos; }
    const uint8_t* Here() const { return m_p + m_pos; }
    void Skip(size_t n) { m_pos += n; }
    size_t Pos() const { return m_pos; }

private:
    const uint8_t* m_p;
    size_t m_n;
    size_t m_pos = 0;
};

using Result = CPkgReader::Result;

// The text length and its kind. NeedMore while the prefix is incomplete.
Result ReadTextLength(Cursor& c, uint64_t& nLength, bool& bWide, std::string& error)
{
    bWide = false;
    uint8_t b = 0;
    if (!c.Byte(b))
        return Result::NeedMore;
    // Each longer form is flagged by an all-ones value in the form before (FF, then FFFF, then
    // FFFFFFFF), so an 8-bit prefix is 1, 3, 7 or 15 bytes.
    if (b < 0xFF) {
        nLength = b;
        return Result::Package;
    }
    uint64_t w = 0;
    if (!c.Number(2, w))
        return Result::NeedMore;
    if (w == 0xFFFE) {
        // 16-bit text: its length follows in the same forms (0xFFFE is then an ordinary length).
        bWide = true;
        if (!c.Byte(b))
            return Result::NeedMore;
        if (b < 0xFF) {
            nLength = b;
            return Result::Package;
        }
        if (!c.Number(2, w))
            return Result::NeedMore;
    }
    if (w < 0xFFFF) {
        nLength = w;
        return Result::Package;
    }
    uint64_t d = 0;
    if (!c.Number(4, d))
        return Result::NeedMore;
    if (d < 0xFFFFFFFFu) {
        nLength = d;
        return Result::Package;
    }
    uint64_t q = 0;
    if (!c.Number(8, q))
        return Result::NeedMore;
    if (q > 0x7FFFFFFFu) {
        error = "the package's text length is malformed";
        return Result::Error;
    }
    nLength = q;
    return Result::Package;
}

} // namespace

CPkgReader::Result ParsePackage(const uint8_t* pData, size_t nSize, CPkg& pkg, size_t& nUsed, std::string& error)
{
    Cursor c(pData, nSize);
    uint64_t nLength = 0;
    bool bWide = false;
    const Result r = ReadTextLength(c, nLength, bWide, error);
    if (r != Result::Package)
        return r;
    // Checked before the text is waited for, so a hostile length costs nothing.
    if (nLength > kMaxPkgTextLength) {
        error = "the package's text is too long (" + std::to_string(nLength) + " characters)";
        return Result::Error;
    }
    const size_t nTextBytes = size_t(nLength) * (bWide ? 2 : 1);
    // Five bytes must follow the text, for the type byte and data bytes read below. Example: 03
    // 'a' 'b' 'c' plus five bytes gives nUsed 9.
    if (c.Left() < nTextBytes + 5)
        return Result::NeedMore;

    // For wide text nLength counts 16-bit units, so nTextBytes is twice it: FF FE FF 02 gives 4
    // text bytes.
    if (bWide)
        pkg.m_strText = Utf16LeToWire(c.Here(), size_t(nLength), kMaxPkgTextLength);
    else
        pkg.m_strText.assign(reinterpret_cast<const char*>(c.Here()), nTextBytes);
    c.Skip(nTextBytes);
    uint8_t b = 0;
    c.Byte(b);
    pkg.m_byType = b;
    for (uint8_t& d : pkg.m_byData)
        c.Byte(d);
    nUsed = c.Pos();
    return Result::Package;
}

bool CPkgReader::Feed(const uint8_t* pData, size_t nSize)
{
    if (HasError())
        return false;
    if (nSize == 0)
        return true;
    // Drop what has been taken out before the buffer grows.
    if (m_nStart > 0 && (m_nStart == m_buffer.size() || m_nStart >= 4096)) {
        m_buffer.erase(m_buffer.begin(), m_buffer.begin() + std::ptrdiff_t(m_nStart));
        m_nStart = 0;
    }
    m_buffer.insert(m_buffer.end(), pData, pData + nSize);
    return true;
}

CPkgReader::Result CPkgReader::Next(CPkg& pkg)
{
    if (HasError())
        return Result::Error;
    size_t nUsed = 0;
    CPkg read;
    const Result r = ParsePackage(m_buffer.data() + m_nStart, m_buffer.size() - m_nStart, read, nUsed, m_strError);
    if (r == Result::Error) {
        // HasError tests for a non-empty m_strError, so this fallback is what makes the error
        // stick.
        if (m_strError.empty())
            m_strError = "the package is malformed";
        return r;
    }
    if (r == Result::Package) {
        m_nStart += nUsed;
        pkg = std::move(read);
    }
    return r;
}

bool CPkgReader::HasPackage() const
{
    if (HasError())
        return false;
    CPkg pkg;
    size_t nUsed = 0;
    std::string error;
    // A malformed package also counts as waiting, so the caller calls Next and gets the Error.
    return ParsePackage(m_buffer.data() + m_nStart, m_buffer.size() - m_nStart, pkg, nUsed, error) !=
           Result::NeedMore;
}

void CPkgReader::Reset()
{
    // Clearing the error lets Feed and Next work again.
    m_buffer.clear();
    m_nStart = 0;
    m_strError.clear();
}
