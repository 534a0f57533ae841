/*
 * Converts between int32 or float values and decimal text without the process locale. Formatting
 * goes through std::to_chars. Integers are parsed digit by digit with a 64-bit accumulator, so
 * overflow is detected. Decimal text first has its whole shape checked by hand, and only then is
 * it handed to strtod_l under a C locale object made once.
 */
#include "foundation/NumberText.h"

#include <charconv>
#include <clocale>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>
#include <locale.h>

namespace numtext {

namespace {

// The six characters isspace accepts in the C locale, tested directly so no locale is consulted.
bool IsCSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The "C" locale as an object of its own, so parsing never depends on setlocale.
locale_t CLocale()
{
    // Made on the first call and kept for the life of the process. It is null when newlocale
    // fails, which ReadWholeDecimal checks.
    static const locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return loc;
}

}  // namespace

int FormatInt(char* buf, int32_t n)
{
    // One byte is held back so the NUL always fits after the digits.
    const auto r = std::to_chars(buf, buf + kBufSize - 1, n);
    *r.ptr = '\0';
    return static_cast<int>(r.ptr - buf);
}

int FormatFloat(char* buf, float f)
{
    // The float widens to double exactly; fixed notation with precision 6 gives the same text as
    // "%f".
    const auto r = std::to_chars(buf, buf + kBufSize - 1, static_cast<double>(f),
                                 std::chars_format::fixed, 6);
    if (r.ec != std::errc()) {  // cannot happen for a float in 63 characters
        buf[0] = '0';
        buf[1] = '\0';
        return 1;
    }
    *r.ptr = '\0';
    return static_cast<int>(r.ptr - buf);
}

int32_t ParseInt(const char* s, const char** end)
{
    const char* p = s;
    while (IsCSpace(*p))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = (*p == '-');
        ++p;
    }
    const char* digits = p;
    // Accumulate as a negative magnitude, which reaches INT32_MIN without overflow.
    int64_t value = 0;
    constexpr int64_t kLimit = -static_cast<int64_t>(std::numeric_limits<int32_t>::min());
    while (*p >= '0' && *p <= '9') {
        // Digits past 2147483648 are still consumed but no longer added, so a long run cannot
        // overflow. For example, "-2147483648" lands on kLimit and gives INT32_MIN, while
        // "3000000000" saturates to INT32_MAX.
        if (value < kLimit)
            value = value * 10 + (*p - '0');
        ++p;
    }
    // With no digits after the sign, *end goes back to s, before any blanks or sign.
    if (p == digits) {
        if (end)
            *end = s;
        return 0;
    }
    if (end)
        *end = p;
    if (negative)
        return value >= kLimit ? std::numeric_limits<int32_t>::min() : static_cast<int32_t>(-value);
    return value > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                       : static_cast<int32_t>(value);
}

WholeInt ReadWholeInt(const char* s, std::size_t length, int32_t* out)
{
    *out = 0;
    std::size_t i = 0;
    bool negative = false;
    if (length > 0 && (s[0] == '+' || s[0] == '-')) {
        negative = (s[0] == '-');
        i = 1;
    }
    // An empty text or a lone sign is not a number.
    if (i == length)
        return WholeInt::NotANumber;
    // A negative magnitude reaches INT32_MIN without overflow; past the limit it stays put.
    constexpr int64_t kLimit = -static_cast<int64_t>(std::numeric_limits<int32_t>::min());
    int64_t value = 0;
    bool bTooLarge = false;
    for (; i < length; ++i) {
        if (s[i] < '0' || s[i] > '9')
            return WholeInt::NotANumber;
        value = value * 10 + (s[i] - '0');
        if (value > kLimit) {
            bTooLarge = true;
            // Pinning the value just past kLimit keeps the product from overflowing while
            // remembering the excess. "-2147483648" ends at kLimit and passes; "-2147483649" is
            // out of range. A later non-digit still makes it NotANumber.
            value = kLimit + 1;
        }
    }
    // For a positive number, kLimit itself (2147483648) is already one too many.
    if (bTooLarge || (!negative && value > std::numeric_limits<int32_t>::max()))
        return WholeInt::OutOfRange;
    *out = static_cast<int32_t>(negative ? -value : value);
    return WholeInt::Number;
}

bool ReadWholeDecimal(const char* s, std::size_t length, double* out)
{
    *out = 0.0;
    // The sign is skipped before the "inf"/"nan" test, so "-inf" and "+nan" are taken too.
    std::size_t i = (length > 0 && (s[0] == '+' || s[0] == '-')) ? 1 : 0;
    const std::string_view rest(s + i, length - i);
    if (rest != "inf" && rest != "nan") {
        // Advances the shared index i and reports whether at least one digit was passed, so ".5",
        // "1.", "1e" and "1e+" are all refused.
        const auto digits = [&] {
            const std::size_t first = i;
            while (i < length && s[i] >= '0' && s[i] <= '9')
                ++i;
            return i > first;
        };
        if (!digits())
            return false;
        if (i < length && s[i] == '.') {
            ++i;
            if (!digits())
                return false;
        }
        if (i < length && (s[i] == 'e' || s[i] == 'E')) {
            ++i;
            if (i < length && (s[i] == '+' || s[i] == '-'))
                ++i;
            if (!digits())
                return false;
        }
        // Anything left over, such as a blank or a second point, refuses the text.
        if (i != length)
            return false;
    }
    // The text is now known to be all of one number, which strtod of the C locale reads whole.
    const locale_t loc = CLocale();
    // Without the C locale object the text is refused, not read under the process locale.
    if (!loc)
        return false;
    // s is bounded only by length, so strtod_l gets a NUL-terminated copy.
    const std::string text(s, length);
    *out = strtod_l(text.c_str(), nullptr, loc);
    return true;
}

}  // namespace numtext
