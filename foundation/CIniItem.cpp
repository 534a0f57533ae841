#include "foundation/CIniItem.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "foundation/CColor24.h"
#include "foundation/CStrList.h"
#include "foundation/NumberText.h"

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Reads the count words of a value: the text begins with the first, the words are parted
// by blanks or tabs, and nothing follows the last. read(k, word, length) takes the k-th word
// and tells whether it is what the value holds there. Where a word is not, or the count
// differs, throws CIniValueError with what.
template <class ReadWord>
void ReadWords(const char* text, int count, const char* what, ReadWord read)
{
    const char* p = text;
    for (int k = 0; k < count; ++k) {
        if (k > 0) {
            if (!IsBlank(*p))
                throw CIniValueError(what);
            while (IsBlank(*p))
                ++p;
        }
        const size_t length = std::strcspn(p, " \t");
        if (!read(k, p, length))
            throw CIniValueError(what);
        p += length;
    }
    if (*p != '\0')
        throw CIniValueError(what);
}

// Reads count whole decimal integers, each from min to max, parted as ReadWords says;
// otherwise throws CIniValueError with what, and out stays as it was.
void ReadWholeInts(const char* text, int32_t* out, int count, int32_t min, int32_t max, const char* what)
{
    int32_t numbers[4] = {};
    ReadWords(text, count, what, [&](int k, const char* word, size_t length) {
        return numtext::ReadWholeInt(word, length, &numbers[k]) == numtext::WholeInt::Number &&
               numbers[k] >= min && numbers[k] <= max;
    });
    std::copy(numbers, numbers + count, out);
}

// Reads count decimal numbers as floats, parted as ReadWords says; otherwise throws
// CIniValueError with what, and out stays as it was. A number beyond the range of a float
// reads as infinite, for the caller's checks of range to refuse.
void ReadFloats(const char* text, float* out, int count, const char* what)
{
    float numbers[16] = {};
    ReadWords(text, count, what, [&](int k, const char* word, size_t length) {
        double value = 0.0;
        if (!numtext::ReadWholeDecimal(word, length, &value))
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

int CIniItem::Read(CStrList& lines, int line, int valueOffset)
{
    char* text = lines.GetLine(line);
    const int len = static_cast<int>(std::strlen(text));
    char* value = text + ((valueOffset >= 0 && valueOffset <= len) ? valueOffset : len);
    if (!m_pVariable)
        return 1;

    switch (m_nType) {
    case INI_INT:
        ReadWholeInts(value, static_cast<int32_t*>(m_pVariable), 1, std::numeric_limits<int32_t>::min(),
                      std::numeric_limits<int32_t>::max(), "is not a whole number from -2147483648 to 2147483647");
        break;
    case INI_FLOAT:
        ReadFloats(value, static_cast<float*>(m_pVariable), 1, "is not a number");
        break;
    case INI_INT4:
        ReadWholeInts(value, static_cast<int32_t*>(m_pVariable), 4, std::numeric_limits<int32_t>::min(),
                      std::numeric_limits<int32_t>::max(), "is not four whole numbers from -2147483648 to 2147483647");
        break;
    case INI_STRING:
        *static_cast<CStr*>(m_pVariable) = value;
        break;
    case INI_COLOR: {
        int32_t rgb[3];
        ReadWholeInts(value, rgb, 3, 0, 255, "is not three whole numbers from 0 to 255");
        CColor24* color = static_cast<CColor24*>(m_pVariable);
        color->red = static_cast<unsigned char>(rgb[0]);
        color->green = static_cast<unsigned char>(rgb[1]);
        color->blue = static_cast<unsigned char>(rgb[2]);
        break;
    }
    case INI_MATRIX: {
        float numbers[16];
        ReadFloats(value, numbers, 16, "is not sixteen numbers");
        float* m = static_cast<float*>(m_pVariable);
        for (int k = 0; k < 16; ++k)
            m[kMatrixOrder[k]] = numbers[k];
        break;
    }
    case INI_VEC3:
        ReadFloats(value, static_cast<float*>(m_pVariable), 3, "is not three numbers");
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
