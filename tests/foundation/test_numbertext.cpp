/*
 * Checks numtext's formatting and parsing against the C library. FormatFloat must match printf
 * "%f" for fixed values and random bit patterns, and FormatInt must match std::to_string. ParseInt
 * behaves like atoi but saturates. ReadWholeInt and ReadWholeDecimal accept a buffer only when all
 * its given bytes form one number. The random tests use fixed seeds, so every run sees the same
 * values.
 */
#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/NumberText.h"

namespace {

std::string Printf(float f)
{
    char buf[128];
    std::snprintf(buf, sizeof buf, "%f", static_cast<double>(f));
    return buf;
}

// kBufSize must hold the longest output, such as the 39 integer digits of -3.4028235e38 plus the
// sign, the point and six decimals.
std::string Format(float f)
{
    char buf[numtext::kBufSize];
    numtext::FormatFloat(buf, f);
    return buf;
}

// In the C locale (which the test process keeps), "%f" is the reference format.
TEST(NumberText, FloatFormatMatchesPrintf)
{
    // printf's reference output depends on LC_NUMERIC; another decimal point would make every
    // comparison fail.
    ASSERT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    // Includes -4.9999e-7, which printf writes as "-0.000000" with its sign; the denormal 1.4e-45;
    // and 16777217, which as a float is 16777216.
    const float fixed[] = {0.0f, -0.0f, 1.0f, -1.5f, 0.1f, 3.4028235e38f, -3.4028235e38f, 1e-7f, 5e-7f,
                           -4.9999e-7f, 1.4e-45f, 123456.789f, 0.0000005f, 2.5e-6f, 16777217.0f,
                           std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
    for (float f : fixed)
        EXPECT_EQ(Format(f), Printf(f)) << f;
    // NaN is checked on its own and skipped in the random loop, so printf's NaN spelling never
    // serves as the reference.
    EXPECT_EQ(Format(std::nanf("")), "nan");

    std::mt19937 rng(12345);
    std::uniform_int_distribution<uint32_t> bits;
    for (int i = 0; i < 20000; ++i) {
        // Any 32-bit pattern can come up, so denormals, huge exponents and infinities all occur.
        uint32_t u = bits(rng);
        float f;
        std::memcpy(&f, &u, sizeof f);
        if (std::isnan(f))
            continue;
        ASSERT_EQ(Format(f), Printf(f)) << "bits " << u;
    }
}

TEST(NumberText, FormatInt)
{
    char buf[numtext::kBufSize];
    // INT32_MIN is included because its magnitude does not fit in int32_t.
    const int32_t values[] = {0, -1, 42, INT32_MAX, INT32_MIN};
    for (int32_t v : values) {
        numtext::FormatInt(buf, v);
        EXPECT_EQ(std::string(buf), std::to_string(v));
    }
}

struct IntCase
{
    const char* text;
    int32_t value;
    int consumed;
};

TEST(NumberText, ParseIntIsAtoiThatSaturates)
{
    // Leading blanks and tabs and one sign are skipped, and end stops after the digits. With no
    // digits the result is 0 and end stays at the start, as for "-". Overflow saturates but still
    // consumes every digit, 23 for the 23-digit case.
    const IntCase cases[] = {
        {"42", 42, 2},
        {"  -7x", -7, 4},
        {"\t+5 6", 5, 3},
        {"abc", 0, 0},
        {"-", 0, 0},
        {"", 0, 0},
        {"2147483647", INT32_MAX, 10},
        {"2147483648", INT32_MAX, 10},
        {"99999999999999999999999", INT32_MAX, 23},
        {"-2147483648", INT32_MIN, 11},
        {"-2147483649", INT32_MIN, 11},
        {"-99999999999999999999999", INT32_MIN, 24},
        {"007", 7, 3},
        {"1.9", 1, 1},
    };
    for (const IntCase& c : cases) {
        const char* end = nullptr;
        EXPECT_EQ(numtext::ParseInt(c.text, &end), c.value) << '"' << c.text << '"';
        EXPECT_EQ(end - c.text, c.consumed) << '"' << c.text << '"';
    }
}

TEST(NumberText, WholeIntIsOneNumberAndNothingElse)
{
    using numtext::WholeInt;
    // "99999999999999999999x" is NotANumber, not OutOfRange: trailing text outranks overflow.
    const struct
    {
        std::string text;
        WholeInt result;
        int32_t value;
    } cases[] = {
        {"42", WholeInt::Number, 42},
        {"-7", WholeInt::Number, -7},
        {"+5", WholeInt::Number, 5},
        {"007", WholeInt::Number, 7},
        {"2147483647", WholeInt::Number, INT32_MAX},
        {"-2147483648", WholeInt::Number, INT32_MIN},
        {"2147483648", WholeInt::OutOfRange, 0},
        {"-2147483649", WholeInt::OutOfRange, 0},
        {"99999999999999999999999999999", WholeInt::OutOfRange, 0},
        {"", WholeInt::NotANumber, 0},
        {"-", WholeInt::NotANumber, 0},
        {"xyz", WholeInt::NotANumber, 0},
        {"12x", WholeInt::NotANumber, 0},
        {" 12", WholeInt::NotANumber, 0},
        {"12 ", WholeInt::NotANumber, 0},
        {"1\t2", WholeInt::NotANumber, 0},
        {"--1", WholeInt::NotANumber, 0},
        {"1.0", WholeInt::NotANumber, 0},
        {"99999999999999999999x", WholeInt::NotANumber, 0},
        {std::string("4\0", 2), WholeInt::NotANumber, 0},
        {"\xff\x01", WholeInt::NotANumber, 0},
    };
    for (const auto& c : cases) {
        // The start value 12345 shows that a failed read stores 0 rather than leaving the output
        // as it was.
        int32_t value = 12345;
        EXPECT_EQ(numtext::ReadWholeInt(c.text.data(), c.text.size(), &value), c.result) << '"' << c.text << '"';
        EXPECT_EQ(value, c.value) << '"' << c.text << '"';
    }
    // Only the given bytes count: "12" of "123".
    int32_t value = 0;
    EXPECT_EQ(numtext::ReadWholeInt("123", 2, &value), WholeInt::Number);
    EXPECT_EQ(value, 12);
}

// Every text that FormatFloat writes is taken, and reads as it always read, the special
// values included.
TEST(NumberText, WholeDecimalReadsBackWhatFormatFloatWrites)
{
    const float fixed[] = {0.0f, -0.0f, 1.5f, -1000.0f, 3.4028235e38f, -3.4028235e38f, 1.4e-45f, 16777217.0f,
                           std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                           std::nanf(""), -std::nanf("")};
    // The fixed list adds both signs of zero, infinity and NaN; the random patterns bring NaNs of
    // their own.
    std::vector<float> values(std::begin(fixed), std::end(fixed));
    std::mt19937 rng(4321);
    std::uniform_int_distribution<uint32_t> bits;
    for (int i = 0; i < 20000; ++i) {
        const uint32_t u = bits(rng);
        float f;
        std::memcpy(&f, &u, sizeof f);
        values.push_back(f);
    }
    for (float f : values) {
        const std::string text = Format(f);
        double value = 0.0;
        ASSERT_TRUE(numtext::ReadWholeDecimal(text.data(), text.size(), &value)) << text;
        // Compared by signbit so that -0 and a negative NaN keep their sign through the text.
        ASSERT_EQ(std::signbit(value), std::signbit(f)) << text;
        if (std::isnan(f)) {
            EXPECT_TRUE(std::isnan(value)) << text;
            continue;
        }
        // As strtod of the C locale has always read it (this process stays in the C locale).
        ASSERT_EQ(value, std::strtod(text.c_str(), nullptr)) << text;
    }
}

struct DecimalCase
{
    std::string text;
    bool number;
    double value;
};

TEST(NumberText, WholeDecimalTakesOnlyOneNumber)
{
    const double inf = std::numeric_limits<double>::infinity();
    // Accepted is an optional sign and digits, then an optional fraction with digits on both sides
    // of the point, then an optional exponent with digits. Lower-case "inf" and "nan" are accepted
    // too. Overflow gives an infinity and underflow gives 0. Anything else fails and stores 0,
    // including blanks, a point with no digits on one side, hex, upper case, an embedded NUL and
    // stray bytes.
    const DecimalCase cases[] = {
        {"1.500000", true, 1.5},
        {"-2", true, -2.0},
        {"+7.125", true, 7.125},
        {"007.50", true, 7.5},
        {"1.5e3", true, 1500.0},
        {"-25E-1", true, -2.5},
        {"1e+2", true, 100.0},
        {"1e999", true, inf},
        {"-1e999", true, -inf},
        {"1e-999", true, 0.0},
        {"-inf", true, -inf},
        {"+inf", true, inf},
        {"", false, 0},
        {"-", false, 0},
        {"x", false, 0},
        {"1.5abc", false, 0},
        {"1,5", false, 0},
        {".5", false, 0},
        {"3.", false, 0},
        {"1e", false, 0},
        {"1e+", false, 0},
        {"1.e5", false, 0},
        {"e5", false, 0},
        {"0x10", false, 0},
        {"--1", false, 0},
        {"+-1", false, 0},
        {" 1", false, 0},
        {"1 ", false, 0},
        {"1\t", false, 0},
        {"1.5.5", false, 0},
        {"INF", false, 0},
        {"infinity", false, 0},
        {"Nan", false, 0},
        {"nan(1)", false, 0},
        {"-infx", false, 0},
        {std::string("4\0", 2), false, 0},
        {"\xff\x01", false, 0},
        {"1\xc2\xa0", false, 0},
    };
    for (const DecimalCase& c : cases) {
        double value = 12345.0;
        EXPECT_EQ(numtext::ReadWholeDecimal(c.text.data(), c.text.size(), &value), c.number) << '"' << c.text << '"';
        EXPECT_EQ(value, c.value) << '"' << c.text << '"';
    }
    double value = 0.0;
    EXPECT_TRUE(numtext::ReadWholeDecimal("nan", 3, &value));
    EXPECT_TRUE(std::isnan(value));
    // Only the given bytes count: "2.5" of "2.5x", "2." of "2.5" is no number.
    EXPECT_TRUE(numtext::ReadWholeDecimal("2.5x", 3, &value));
    EXPECT_EQ(value, 2.5);
    EXPECT_FALSE(numtext::ReadWholeDecimal("2.5", 2, &value));
}

}  // namespace
