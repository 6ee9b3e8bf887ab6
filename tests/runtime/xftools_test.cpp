/*
 * These tests cover TxfTools, which holds a long double. FromString reads leniently, taking the
 * leading number, or strictly, taking only a number, and accepts either a point or a comma as the
 * decimal separator. Round rounds halves away from zero and never leaves a negative zero. StrToInt
 * and StrToIntDef are checked over the full int range and its rejected forms.
 */
#include "runtime/xftools.h"

#include <gtest/gtest.h>

#include <cmath>

#include "runtime/exceptions.h"

namespace {

// The lenient read skips leading whitespace, takes one sign, digits and one separator, and stops
// at the first other character. So "1.2.3" gives 1.2, "1 5" gives 1, "1e5" gives 1 and text with
// no digits gives 0. Starting at 99 shows that the value is replaced.
TEST(TxfTools, FromStringReadsAsFarAsANumberGoes) {
    const std::pair<const char*, long double> cases[] = {
        {"12.5", 12.5L},       {"12,5", 12.5L},  {"  -3.25abc", -3.25L}, {"\t+4", 4.0L},
        {"abc", 0.0L},         {"", 0.0L},       {"-", 0.0L},            {".5", 0.5L},
        {"7.", 7.0L},          {"1.2.3", 1.2L},  {"0.1", 0.1L},          {"1 5", 1.0L},
        {"43215", 43215.0L},   {"1e5", 1.0L},    {"000123.4500", 123.45L},
        {"12345678901234567", 12345678901234567.0L},
    };
    for (const auto& [text, value] : cases) {
        EXPECT_EQ(TxfTools(99).FromString(text, 10, false).Value(), value) << text;
    }
    // Amounts are printed with "%.0Lf": a negative zero would show as "-0".
    EXPECT_FALSE(std::signbit(TxfTools().FromString("-0,00", 10, true).Value()));
}

// Strict mode allows surrounding spaces but rejects empty text, a lone sign or point, inner spaces
// and anything left after the number.
TEST(TxfTools, StrictFromStringWantsOnlyANumber) {
    for (const char* good : {"12.5", " 12.5 ", "-1", "0,25"})
        EXPECT_NO_THROW(TxfTools().FromString(good, 10, true)) << good;
    for (const char* bad : {"", " ", "12.5x", "x12", "-", "1 2", "."})
        EXPECT_THROW(TxfTools().FromString(bad, 10, true), EConvertError) << bad;
}

// A negative digit count rounds to tens, so 15 becomes 20. 1999 × 1.5 = 2998.5 rounds to 2999.
// 1.005 must give 1.01 even in its double form, which is stored just below 1.005.
TEST(TxfTools, RoundsHalvesAwayFromZero) {
    struct Case {
        long double value;
        int digits;
        long double expected;
    } cases[] = {
        {2.5L, 0, 3.0L},          {-2.5L, 0, -3.0L},       {2.4999L, 0, 2.0L},
        {3.5L, 0, 4.0L},          {1234.5678L, 2, 1234.57L}, {1.005L, 2, 1.01L},
        {1.005, 2, 1.01L},        {-1.005, 2, -1.01L},     {15.0L, -1, 20.0L},
        {1999.0L * 1.5L, 0, 2999.0L}, {0.0L, 0, 0.0L},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TxfTools(c.value).Round(c.digits).Value(), c.expected)
            << static_cast<double>(c.value) << " to " << c.digits;
    }
    EXPECT_FALSE(std::signbit(TxfTools(-0.4L).Round(0).Value()));
}

// Surrounding spaces, tabs and CR are allowed, as are one sign and leading zeros, from -2147483648
// to 2147483647. Values beyond that range, hex, a doubled sign and decimals are rejected. StrToInt
// then throws with the quoted text, while StrToIntDef returns the given default.
TEST(StrToInt, StrictAndLenientForms) {
    const std::pair<const char*, int> good[] = {
        {"42", 42},   {" -7 ", -7},           {"+0", 0},    {"007", 7},
        {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1}, {"\t12\r", 12},
    };
    for (const auto& [text, value] : good) {
        EXPECT_EQ(StrToInt(text), value) << text;
        EXPECT_EQ(StrToIntDef(text, -99), value) << text;
    }
    for (const char* bad : {"", " ", "12a", "2147483648", "-2147483649", "99999999999999999999",
                            "1 2", "0x10", "--1", "+", "1.0"}) {
        try {
            StrToInt(bad);
            ADD_FAILURE() << "accepted " << bad;
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), std::string("'") + bad + "' nie jest poprawn\xB9 liczb\xB9 ca\xB3kowit\xB9");
        }
        EXPECT_EQ(StrToIntDef(bad, -99), -99) << bad;
    }
}

}  // namespace
