#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <optional>
#include <random>
#include <string>

#include "fileconv/readers/line_reader.h"
#include "fileconv/readers/number_reader.h"

namespace quelbex {
namespace {

struct NumberCase {
    const char* text;
    std::optional<double> value;  // empty: not a number
    const char* after;            // what is left of the line after the read
};
void PrintTo(const NumberCase& c, std::ostream* os) {
    *os << c.text;
}

class ReadNumberCases : public ::testing::TestWithParam<NumberCase> {};

TEST_P(ReadNumberCases, FollowsTheNumberSyntax) {
    const NumberCase& c = GetParam();
    LineReader reader(c.text);
    double value = -777.0;
    const bool ok = reader.ReadNumber(value);
    ASSERT_EQ(ok, c.value.has_value()) << c.text;
    if (ok) {
        EXPECT_EQ(value, *c.value) << c.text;
        EXPECT_EQ(std::signbit(value), std::signbit(*c.value)) << c.text;
        EXPECT_EQ(reader.ReadRest(), c.after) << c.text;
    } else {
        EXPECT_EQ(value, -777.0) << "a failed read leaves the target alone: " << c.text;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Syntax, ReadNumberCases,
    ::testing::Values(
        NumberCase{"14.567", 14.567, ""}, NumberCase{"+.5", 0.5, ""}, NumberCase{"5.", 5.0, ""},
        NumberCase{"1e2", 100.0, ""}, NumberCase{"1E+2,", 100.0, ","},
        NumberCase{"2.5e-1x", 0.25, "x"}, NumberCase{" \t\v\f-14.5 rest", -14.5, " rest"},
        NumberCase{"- \t14.5", -14.5, ""}, NumberCase{"-0", -0.0, ""}, NumberCase{"007", 7.0, ""},
        NumberCase{"14,567", 14.0, ",567"}, NumberCase{"1.2.3", 1.2, ".3"},
        // beyond the range of a double: refused; below it: the nearest double, 0
        NumberCase{"1e309", std::nullopt, ""},
        NumberCase{"-1e99999999999999999999", std::nullopt, ""}, NumberCase{"1e-400", 0.0, ""},
        NumberCase{"-0.0001e-400", -0.0, ""}, NumberCase{"0.000e999999", 0.0, ""},
        NumberCase{"4.9e-324", 4.9e-324, ""}, NumberCase{".", std::nullopt, ""},
        NumberCase{"", std::nullopt, ""}, NumberCase{"   ", std::nullopt, ""},
        NumberCase{"-", std::nullopt, ""}, NumberCase{"+ .", std::nullopt, ""},
        NumberCase{"1e,", std::nullopt, ""}, NumberCase{"1e+", std::nullopt, ""},
        NumberCase{"e5", std::nullopt, ""}, NumberCase{"abc", std::nullopt, ""},
        NumberCase{"inf", std::nullopt, ""}, NumberCase{"nan", std::nullopt, ""},
        NumberCase{"0x10", 0.0, "x10"}, NumberCase{"--1", std::nullopt, ""}));

// The quick ways for short decimal numbers (eight digits at a time, one division) must agree
// with the general conversion, and stop at the first byte that is no digit, whatever its
// neighbours in the character table.
TEST(ReadNumber, AgreesWithFromCharsOnGpsLikeNumbers) {
    std::mt19937_64 random(20240611);
    const std::string after[] = {"", ",", "/", ":", " 1", "\xff", std::string{'\xfa'} + "12345678",
                                 "a"};
    for (int i = 0; i < 200000; ++i) {
        const int wholeDigits = static_cast<int>(random() % (i % 2 ? 8 : 21));
        const int decimals = static_cast<int>(random() % 22);
        std::string text;
        for (int d = 0; d < wholeDigits; ++d) {
            text += static_cast<char>('0' + random() % 10);
        }
        if (decimals > 0 || wholeDigits == 0) {
            text += '.';
            for (int d = 0; d < std::max(decimals, 1); ++d) {
                text += static_cast<char>('0' + random() % 10);
            }
        }
        double expected = 0;
        std::from_chars(text.data(), text.data() + text.size(), expected);
        const std::string& rest = after[random() % std::size(after)];
        const std::string line = text + rest;
        double value = -1;
        LineReader reader(line);
        ASSERT_TRUE(reader.ReadNumber(value)) << text;
        ASSERT_EQ(value, expected) << text;
        ASSERT_EQ(reader.ReadRest(), rest) << text;
    }
}

TEST(LineReader, NeverReadsPastItsLine) {
    LineReader reader("ab,");
    EXPECT_EQ(reader.ReadUpTo(','), "ab");
    EXPECT_EQ(reader.PeekNext(), ',');
    EXPECT_TRUE(reader.ReadComma());
    EXPECT_EQ(reader.PeekNext(), std::nullopt);
    EXPECT_TRUE(reader.OnlyBlanksLeft());
    EXPECT_EQ(reader.ReadUpTo(','), "");
    EXPECT_FALSE(reader.ReadComma());
    double value = 1.0;
    EXPECT_FALSE(reader.ReadNumber(value));
    EXPECT_EQ(reader.ReadRest(), "");
}

TEST(BlankLines, AreOnlyWhiteSpace) {
    EXPECT_TRUE(IsBlankLine(""));
    EXPECT_TRUE(IsBlankLine(" \t\v\f"));
    EXPECT_FALSE(IsBlankLine(" ,"));
    EXPECT_FALSE(IsBlankLine(std::string_view("\0", 1)));
}

TEST(LineReader, OnlyBlanksLeftSkipsThemAndLooksForTheLineEnd) {
    LineReader blanks(" \t\v\f");
    EXPECT_TRUE(blanks.OnlyBlanksLeft());
    LineReader more(" x");
    EXPECT_FALSE(more.OnlyBlanksLeft());
    EXPECT_EQ(more.ReadRest(), "x");
}

}  // namespace
}  // namespace quelbex
