#include "foundation/CIniItem.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "foundation/CColor24.h"
#include "foundation/CStrList.h"
#include "foundation/NumberText.h"

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

void SkipBlanks(const char*& p)
{
    while (IsBlank(*p))
        ++p;
}

// Reads the count words of a value: the words are parted by blanks or tabs, which may also
// stand before the first and after the last, and nothing else follows the last.
// read(k, word, length) takes the k-th word and tells whether it is what the value holds
// there. Where a word is not, or the count differs, throws CIniValueError with what.
template <class ReadWord>
void ReadWords(const char* text, int count, const std::string& what, ReadWord read)
{
    const char* p = text;
    SkipBlanks(p);
    for (int k = 0; k < count; ++k) {
        if (k > 0) {
            if (!IsBlank(*p))
                throw CIniValueError(what);
            SkipBlanks(p);
        }
        const size_t length = std::strcspn(p, " \t");
        if (!read(k, p, length))
            throw CIniValueError(what);
        p += length;
    }
    SkipBlanks(p);
    if (*p != '\0')
        throw CIniValueError(what);
}

// "a whole number", "three numbers": count numbers of a kind, as a message names them.
std::string Numbers(int count, const char* kind)
{
    const char* amount = count == 3 ? "three " : count == 4 ? "four " : count == 16 ? "sixteen " : "a ";
    return amount + std::string(kind) + (count > 1 ? "s" : "");
}

// What count whole numbers from min to max should be: "a whole number from -5 to 5", "0 or 1",
// "three whole numbers from 0 to 255".
std::string WholeRangeText(int count, int32_t min, int32_t max)
{
    if (count == 1 && static_cast<int64_t>(max) == static_cast<int64_t>(min) + 1)
        return "is not " + std::to_string(min) + " or " + std::to_string(max);
    return "is not " + Numbers(count, "whole number") + " from " + std::to_string(min) + " to " + std::to_string(max);
}

// What count floats of a size below magnitude (0: any) should be: "is not three numbers
// between -1000 and 1000".
std::string FloatRangeText(int count, int32_t magnitude)
{
    std::string text = "is not " + Numbers(count, "number");
    if (magnitude > 0)
        text += " between -" + std::to_string(magnitude) + " and " + std::to_string(magnitude);
    return text;
}

// Reads count whole decimal integers, each from min to max, parted as ReadWords says;
// otherwise throws CIniValueError with what the value should be, and out stays as it was.
void ReadWholeInts(const char* text, int32_t* out, int count, int32_t min, int32_t max)
{
    const std::string what = WholeRangeText(count, min, max);
    int32_t numbers[4] = {};
    ReadWords(text, count, what, [&](int k, const char* word, size_t length) {
        return numtext::ReadWholeInt(word, length, &numbers[k]) == numtext::WholeInt::Number &&
               numbers[k] >= min && numbers[k] <= max;
    });
    std::copy(numbers, numbers + count, out);
}

// Reads count decimal numbers as floats, parted as ReadWords says, each finite and of a
// size below magnitude unless that is 0; otherwise throws CIniValueError with what the value
// should be, and out stays as it was. Without a limit, a number beyond the range of a float
// reads as infinite.
void ReadFloats(const char* text, float* out, int count, int32_t magnitude)
{
    float numbers[16] = {};
    ReadWords(text, count, FloatRangeText(count, magnitude), [&](int k, const char* word, size_t length) {
        double value = 0.0;
        if (!numtext::ReadWholeDecimal(word, length, &value))
            return false;
        if (magnitude > 0 && !(std::fabs(value) < magnitude))
            return false;
        if (std::fabs(value) > std::numeric_limits<float>::max())
            value = std::copysign(std::numeric_limits<double>::infinity(), value);
        numbers[k] = static_cast<float>(value);
        return true;
    });
    std::copy(numbers, numbers + count, out);
}

// The order in which a matrix is written: row by row of the OpenGL column-major array.
constexpr int kMatrixOrder[16] = {0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15};

bool Put(FILE* f, const char* s)
{
    return std::fputs(s, f) >= 0;
}

// The part of a text before its first line end.
size_t OneLine(const char* s, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        if (s[i] == '\n' || s[i] == '\r' || s[i] == '\0')
            return i;
    return n;
}

bool WriteObject(FILE* f, CIniObject* object)
{
    char* buf = nullptr;
    size_t len = 0;
    FILE* mem = open_memstream(&buf, &len);
    if (!mem)
        return false;
    struct Release {
        FILE*& mem;
        char*& buf;
        ~Release()
        {
            if (mem)
                std::fclose(mem);
            std::free(buf);
        }
    } release{mem, buf};
    object->WriteValue(mem);
    const bool formed = std::fflush(mem) == 0 && !std::ferror(mem);
    std::fclose(mem);
    mem = nullptr;
    if (!formed)
        return false;
    const size_t n = OneLine(buf, len);
    return (n == 0 || std::fwrite(buf, 1, n, f) == n) && Put(f, "\n");
}

}  // namespace

void CIniItem::Set(const char* key, void* variable, int type)
{
    m_strKey = key;
    m_pVariable = variable;
    m_nType = type;
}

CIniItem* CIniItem::SetRange(int32_t min, int32_t max)
{
    m_nMin = min;
    m_nMax = max;
    return this;
}

CIniItem* CIniItem::SetMagnitudeBelow(int32_t magnitude)
{
    m_nMagnitudeBelow = magnitude > 0 ? magnitude : 0;
    return this;
}

int CIniItem::Read(CStrList& lines, int line, int valueOffset)
{
    char* text = lines.GetLine(line);
    const int len = static_cast<int>(std::strlen(text));
    char* value = text + ((valueOffset >= 0 && valueOffset <= len) ? valueOffset : len);
    if (!m_pVariable)
        return 1;

    switch (m_nType) {
    case INI_INT:
        ReadWholeInts(value, static_cast<int32_t*>(m_pVariable), 1, m_nMin, m_nMax);
        break;
    case INI_FLOAT:
        ReadFloats(value, static_cast<float*>(m_pVariable), 1, m_nMagnitudeBelow);
        break;
    case INI_INT4:
        ReadWholeInts(value, static_cast<int32_t*>(m_pVariable), 4, m_nMin, m_nMax);
        break;
    case INI_STRING:
        *static_cast<CStr*>(m_pVariable) = value;
        break;
    case INI_COLOR: {
        int32_t rgb[3];
        ReadWholeInts(value, rgb, 3, 0, 255);
        CColor24* color = static_cast<CColor24*>(m_pVariable);
        color->red = static_cast<unsigned char>(rgb[0]);
        color->green = static_cast<unsigned char>(rgb[1]);
        color->blue = static_cast<unsigned char>(rgb[2]);
        break;
    }
    case INI_MATRIX: {
        float numbers[16];
        ReadFloats(value, numbers, 16, m_nMagnitudeBelow);
        float* m = static_cast<float*>(m_pVariable);
        for (int k = 0; k < 16; ++k)
            m[kMatrixOrder[k]] = numbers[k];
        break;
    }
    case INI_VEC3:
        ReadFloats(value, static_cast<float*>(m_pVariable), 3, m_nMagnitudeBelow);
        break;
    case INI_OBJECT:
        static_cast<CIniObject*>(m_pVariable)->ReadValue(value);
        break;
    default:
        break;
    }
    return 1;
}

int CIniItem::Write(FILE* file)
{
    bool ok = Put(file, m_strKey.c_str()) && Put(file, "=");
    char buf[numtext::kBufSize];
    const void* var = m_pVariable;
    const int type = var ? m_nType : INI_NONE;

    switch (type) {
    case INI_INT:
        numtext::FormatInt(buf, *static_cast<const int32_t*>(var));
        ok = ok && Put(file, buf);
        break;
    case INI_FLOAT:
        numtext::FormatFloat(buf, *static_cast<const float*>(var));
        ok = ok && Put(file, buf);
        break;
    case INI_INT4:
        for (int k = 0; k < 4; ++k) {
            numtext::FormatInt(buf, static_cast<const int32_t*>(var)[k]);
            ok = ok && (k == 0 || Put(file, " ")) && Put(file, buf);
        }
        break;
    case INI_STRING: {
        const CStr& s = *static_cast<const CStr*>(var);
        const size_t n = OneLine(s.c_str(), std::strlen(s.c_str()));
        ok = ok && (n == 0 || std::fwrite(s.c_str(), 1, n, file) == n);
        break;
    }
    case INI_COLOR: {
        const CColor24& c = *static_cast<const CColor24*>(var);
        const unsigned char rgb[3] = {c.red, c.green, c.blue};
        for (int k = 0; k < 3; ++k) {
            numtext::FormatInt(buf, rgb[k]);
            ok = ok && (k == 0 || Put(file, " ")) && Put(file, buf);
        }
        break;
    }
    case INI_MATRIX:
        for (int k = 0; k < 16; ++k) {
            numtext::FormatFloat(buf, static_cast<const float*>(var)[kMatrixOrder[k]]);
            ok = ok && Put(file, buf) && Put(file, " ");
        }
        break;
    case INI_VEC3:
        for (int k = 0; k < 3; ++k) {
            numtext::FormatFloat(buf, static_cast<const float*>(var)[k]);
            ok = ok && (k == 0 || Put(file, " ")) && Put(file, buf);
        }
        break;
    case INI_OBJECT:
        // The object writes its own line end.
        return (ok && WriteObject(file, static_cast<CIniObject*>(m_pVariable))) ? 1 : 0;
    default:
        ok = ok && Put(file, "ERR: UNKNOWN TYPE");
        break;
    }
    ok = ok && Put(file, "\n");
    return ok ? 1 : 0;
}
