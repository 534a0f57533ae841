// Number <-> text conversions for the text store. None of them looks at the process
// locale: the decimal separator is always a point, whatever LC_NUMERIC says.
#pragma once

#include <cstddef>
#include <cstdint>

namespace numtext {

// Enough room for any int32 or any float written with six decimals, plus the NUL.
constexpr std::size_t kBufSize = 64;

// Writes n in decimal ("%d"); returns the length (the text is NUL-terminated).
int FormatInt(char* buf, int32_t n);

// Writes f in fixed point with six decimals, exactly as "%f" does in the C locale
// ("inf", "-inf", "nan" for the special values); returns the length.
int FormatFloat(char* buf, float f);

// Reads a decimal integer the way atoi does (leading white space, an optional sign,
// digits up to the first other character, 0 without digits), but saturates at the
// int32 limits instead of overflowing. *end, when given, receives the first unread char.
int32_t ParseInt(const char* s, const char** end = nullptr);

// How a word reads as one whole decimal integer.
enum class WholeInt
{
    Number,      // an optional sign, then digits, and nothing else
    NotANumber,  // no digits, or anything else before, among or after them
    OutOfRange,  // a number, but beyond the int32 limits
};

// Reads the length bytes at s as one decimal integer, with nothing before or after it (no
// white space either). *out receives its value, 0 unless the result is Number.
WholeInt ReadWholeInt(const char* s, std::size_t length, int32_t* out);

// Reads the length bytes at s as one decimal number in a form that FormatFloat writes or
// that a person would type for one: an optional sign, digits, optionally a point and more
// digits, optionally an exponent ("e" or "E", an optional sign, digits); or "inf" or "nan"
// with an optional sign, as FormatFloat writes the special values. Nothing before or after it
// (no white space either), no hexadecimal, no comma. true with its value in *out (infinite
// beyond the range of a double); false with *out 0 for any other text.
bool ReadWholeDecimal(const char* s, std::size_t length, double* out);

}  // namespace numtext
