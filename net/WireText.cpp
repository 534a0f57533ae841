#include "net/WireText.h"

namespace {

// Code points of the bytes 0x80 to 0x9F; the undefined ones keep their own value.
constexpr char32_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98
};

char32_t ByteToCodePoint(uint8_t b)
{
    if (b >= 0x80 && b < 0xA0)
        return kHighControls[b - 0x80];
    return b;
}

// The Windows-1252 byte of a code point; false when the set has none.
bool CodePointToByte(char32_t cp, char& b)
{
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
        b = char(uint8_t(cp));
        return true;
    }
    for (int i = 0; i < 32; ++i) {
        if (kHighControls[i] == cp) {
            b = char(uint8_t(0x80 + i));
            return true;
        }
    }
    return false;
}

size_t Utf8Length(char32_t cp)
{
    return cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
}

void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

// One UTF-8 sequence at s[i]: its code point and length. False when the bytes there are no
// well-formed sequence (a stray or invalid byte, a sequence cut short, an overlong form, a
// surrogate, a value beyond U+10FFFF); nLength is then the bytes to drop for it: the lead
// and the continuation bytes that followed it.
bool DecodeOne(const std::string& s, size_t i, char32_t& cp, size_t& nLength)
{
    const uint8_t b = uint8_t(s[i]);
    nLength = 1;
    size_t nMore = 0;
    char32_t least = 0;
    if (b < 0x80) {
        cp = b;
        return true;
    } else if (b >= 0xC2 && b < 0xE0) {
        nMore = 1;
        cp = b & 0x1F;
        least = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
        nMore = 2;
        cp = b & 0x0F;
        least = 0x800;
    } else if (b >= 0xF0 && b < 0xF5) {
        nMore = 3;
        cp = b & 0x07;
        least = 0x10000;
    } else {
        return false;
    }
    size_t j = i + 1;
    for (; j < s.size() && j <= i + nMore && (uint8_t(s[j]) & 0xC0) == 0x80; ++j)
        cp = (cp << 6) | (uint8_t(s[j]) & 0x3F);
    nLength = j - i;
    if (nLength != nMore + 1)
        return false;
    return cp >= least && cp <= 0x10FFFF && !(cp >= 0xD800 && cp < 0xE000);
}

// The code points of UTF-8 text; each malformed sequence is one '?'.
std::u32string DecodeUtf8Lenient(const std::string& s)
{
    std::u32string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        char32_t cp = 0;
        size_t n = 1;
        out += DecodeOne(s, i, cp, n) ? cp : U'?';
        i += n;
    }
    return out;
}

// True when the bytes are well-formed UTF-8 with at least one multi-byte sequence: such a
// text is read as UTF-8.
bool IsMultiByteUtf8(const std::string& s)
{
    bool bMultiByte = false;
    size_t i = 0;
    while (i < s.size()) {
        char32_t cp = 0;
        size_t n = 1;
        if (!DecodeOne(s, i, cp, n))
            return false;
        bMultiByte = bMultiByte || n > 1;
        i += n;
    }
    return bMultiByte;
}

// The code points of a received text, by the reading rule in WireText.h.
std::u32string DecodeWire(const std::string& strWire)
{
    if (IsMultiByteUtf8(strWire))
        return DecodeUtf8Lenient(strWire);
    std::u32string out;
    out.reserve(strWire.size());
    for (char c : strWire)
        out += ByteToCodePoint(uint8_t(c));
    return out;
}

// Code points to wire bytes, at most nMaxBytes, whole characters only.
std::string EncodeWire(const std::u32string& cps, size_t nMaxBytes)
{
    std::string out;
    const size_t nChars = cps.size() < nMaxBytes ? cps.size() : nMaxBytes;
    out.reserve(nChars);
    bool bHeld = true;
    for (size_t i = 0; i < nChars && bHeld; ++i) {
        char b = 0;
        bHeld = CodePointToByte(cps[i], b);
        out += b;
    }
    if (bHeld && !IsMultiByteUtf8(out))
        return out;
    out.clear();
    for (char32_t cp : cps) {
        if (Utf8Length(cp) > nMaxBytes - out.size())
            break;
        AppendUtf8(out, cp);
    }
    return out;
}

bool IsShownAsControl(char32_t cp)
{
    return cp < 0x20 || (cp >= 0x7F && cp < 0xA0) || cp == 0x2028 || cp == 0x2029;
}

} // namespace

std::string Utf8ToWire(const std::string& strUtf8, size_t nMaxBytes)
{
    return EncodeWire(DecodeUtf8Lenient(strUtf8), nMaxBytes);
}

std::string WireToUtf8(const std::string& strWire)
{
    std::string out;
    out.reserve(strWire.size());
    for (char32_t cp : DecodeWire(strWire))
        AppendUtf8(out, cp);
    return out;
}

std::string WireToShownLine(const std::string& strWire)
{
    std::string out;
    out.reserve(strWire.size());
    for (char32_t cp : DecodeWire(strWire)) {
        if (IsShownAsControl(cp))
            out += kShownControl;
        else
            AppendUtf8(out, cp);
    }
    return out;
}

std::string Utf16LeToWire(const uint8_t* pUnits, size_t nUnits, size_t nMaxBytes)
{
    std::u32string cps;
    cps.reserve(nUnits);
    for (size_t i = 0; i < nUnits; ++i) {
        const char16_t u = char16_t(pUnits[2 * i] | (pUnits[2 * i + 1] << 8));
        if (u >= 0xD800 && u < 0xDC00 && i + 1 < nUnits) {
            const char16_t lo = char16_t(pUnits[2 * i + 2] | (pUnits[2 * i + 3] << 8));
            if (lo >= 0xDC00 && lo < 0xE000) {
                ++i;
                cps += char32_t(0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00));
                continue;
            }
        }
        cps += (u >= 0xD800 && u < 0xE000) ? U'?' : char32_t(u);
    }
    return EncodeWire(cps, nMaxBytes);
}

std::vector<std::string> CutUtf8(const std::string& strUtf8, size_t nChars)
{
    const std::u32string cps = DecodeUtf8Lenient(strUtf8);
    std::vector<std::string> pieces;
    for (size_t i = 0; i < cps.size(); i += nChars) {
        std::string piece;
        for (size_t k = i; k < cps.size() && k < i + nChars; ++k)
            AppendUtf8(piece, cps[k]);
        pieces.push_back(std::move(piece));
    }
    return pieces;
}
