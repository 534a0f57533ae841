// CIniItem: one key of a text-store section, bound to a variable of the program.
#pragma once

#include <cstdint>
#include <cstdio>
#include <stdexcept>

#include "foundation/CStr.h"

class CStrList;

// Item type codes: what the bound variable is and how its value is written and read.
enum IniItemType : int
{
    INI_INT = 0,     // int32, "%d"
    INI_FLOAT = 1,   // float, "%f"
    INI_INT4 = 2,    // four int32 in a row, "%d %d %d %d"
    INI_STRING = 3,  // CStr, the text itself (up to its first line end)
    INI_COLOR = 4,   // CColor24, "%d %d %d" red first
    INI_NONE = 5,    // nothing; written as "ERR: UNKNOWN TYPE"
    INI_MATRIX = 6,  // 16 floats in OpenGL order, written row by row as "%f "
    INI_VEC3 = 7,    // three floats (Vec3), "%f %f %f"
    INI_OBJECT = 8,  // a CIniObject with a text form of its own
};

// Thrown by CIniItem::Read for a value text that its type cannot hold; the variable is left
// as it was. what() tells what the value should be, as in "is not a whole number".
class CIniValueError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// An object that reads and writes its own value text (type INI_OBJECT).
class CIniObject
{
public:
    virtual ~CIniObject() = default;
    // Parses the value text: NUL-terminated, modifiable in place, trailing blanks and
    // tabs already removed.
    virtual void ReadValue(char* text) = 0;
    // Writes the value and its line end. Anything from the first line end on is dropped,
    // so the value always stays on its one line.
    virtual void WriteValue(FILE* file) = 0;
};

class CIniItem
{
public:
    CIniItem() = default;
    CIniItem(const CIniItem&) = delete;
    CIniItem& operator=(const CIniItem&) = delete;

    // Binds the key to a variable of the given type code. The variable is not owned and
    // must outlive every Load and Save. For INI_OBJECT pass a CIniObject* (converted to
    // void* from that type, not from a derived one).
    void Set(const char* key, void* variable, int type);

    // Limits every number of an integer item (INI_INT, INI_INT4) to min to max, both
    // taken; the whole 32-bit range unless set.
    CIniItem* SetRange(int32_t min, int32_t max);
    // Limits every number of a float item (INI_FLOAT, INI_VEC3, INI_MATRIX) to finite
    // numbers between -magnitude and magnitude, both left out; any number unless set.
    CIniItem* SetMagnitudeBelow(int32_t magnitude);

    const char* GetName() const { return m_strKey.c_str(); }
    int GetType() const { return m_nType; }
    void* GetVariable() const { return m_pVariable; }

    // Parses the value that starts valueOffset characters into the given line and
    // stores it into the variable; 1. An integer is taken only where the value is one
    // whole decimal number (an optional sign and digits) in the item's range, and a float
    // only where it is one decimal number as numtext::ReadWholeDecimal takes it ("1.500000",
    // "-2", "1.5e3"; "inf" and "nan" too, as written for them) within the item's limit; a
    // list only where it is all its numbers, parted by blanks or tabs, and a colour's
    // numbers only from 0 to 255. Blanks and tabs before and after the numbers are taken.
    // Any other text throws CIniValueError, whose text names what the value should be
    // ("is not 0 or 1"), and changes nothing. The point is the decimal separator whatever
    // the locale.
    virtual int Read(CStrList& lines, int line, int valueOffset);

    // Writes the item line: the key, "=", the value and a line end. 1, or 0 when the
    // value could not be formed (the file is then not to be kept).
    virtual int Write(FILE* file);

    virtual ~CIniItem() = default;

private:
    CStr m_strKey;
    void* m_pVariable = nullptr;
    int32_t m_nType = INI_INT;
    int32_t m_nMin = INT32_MIN;
    int32_t m_nMax = INT32_MAX;
    int32_t m_nMagnitudeBelow = 0;  // 0: no limit
};
