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

char CodePointToByte(char32_t cp)
{
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return char(uint8_t(cp));
    for (int i = 0; i < 32; ++i) {
        if (kHighControls[i] == cp)
            return char(uint8_t(0x80 + i));
    }
    return '?';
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

} // namespace

std::string Utf8ToWire(const std::string& strUtf8)
{
    std::string out;
    out.reserve(strUtf8.size());
    const size_t n = strUtf8.size();
    size_t i = 0;
    while (i < n) {
        const uint8_t b = uint8_t(strUtf8[i]);
        int nMore = 0;
        char32_t cp = 0;
        if (b < 0x80) {
            out += char(b);
            ++i;
            continue;
        } else if ((b & 0xE0) == 0xC0) {
            nMore = 1;
            cp = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            nMore = 2;
            cp = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            nMore = 3;
            cp = b & 0x07;
        } else {
            out += '?';
            ++i;
            continue;
        }
        size_t j = i + 1;
        bool bOk = true;
        for (int k = 0; k < nMore; ++k, ++j) {
            if (j >= n || (uint8_t(strUtf8[j]) & 0xC0) != 0x80) {
                bOk = false;
                break;
            }
            cp = (cp << 6) | (uint8_t(strUtf8[j]) & 0x3F);
        }
        if (!bOk) {
            out += '?';
            i = j > i + 1 ? j : i + 1;
            continue;
        }
        out += CodePointToByte(cp);
        i = j;
    }
    return out;
}

std::string WireToUtf8(const std::string& strWire)
{
    std::string out;
    out.reserve(strWire.size());
    for (char c : strWire)
        AppendUtf8(out, ByteToCodePoint(uint8_t(c)));
    return out;
}

std::string WireToShownLine(const std::string& strWire)
{
    std::string out;
    out.reserve(strWire.size());
    for (char c : strWire) {
        const char32_t cp = ByteToCodePoint(uint8_t(c));
        if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0))
            out += kShownControl;
        else
            AppendUtf8(out, cp);
    }
    return out;
}

std::string Utf16LeToWire(const uint8_t* pUnits, size_t nUnits)
{
    std::string out;
    out.reserve(nUnits);
    for (size_t i = 0; i < nUnits; ++i) {
        const char16_t u = char16_t(pUnits[2 * i] | (pUnits[2 * i + 1] << 8));
        if (u >= 0xD800 && u < 0xDC00 && i + 1 < nUnits) {
            const char16_t lo = char16_t(pUnits[2 * i + 2] | (pUnits[2 * i + 3] << 8));
            if (lo >= 0xDC00 && lo < 0xE000) {
                ++i;  // a pair: one character outside the wire's set
                out += '?';
                continue;
            }
        }
        if (u >= 0xD800 && u < 0xE000) {
            out += '?';
            continue;
        }
        out += CodePointToByte(u);
    }
    return out;
}
