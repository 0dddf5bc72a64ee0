#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <memory>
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

// The quick ways (eight digits at a time, one division) must agree with the general conversion
// and stop at the first byte that is no digit, whatever its neighbours in the character table,
// wherever the number stands in its line: at its start, in the middle, at its very end, and in
// lines shorter than eight bytes.
TEST(ReadNumber, AgreesWithFromCharsWhereverTheNumberStands) {
    std::mt19937_64 random(20240611);
    // what stands before the number, where the read starts, and the sign it gives
    struct Lead {
        std::string text;
        std::size_t start;
        double sign;
    };
    const Lead before[] = {{"", 0, 1},          {" ", 0, 1},          {"-", 0, -1},
                           {"+ ", 0, 1},        {"12345678,", 9, 1},  {"\xff\xb0\x80", 3, 1},
                           {"1, 14.5, ", 9, 1}, {"1, 14.5, -", 9, -1}};
    // \372 is 0xfa; octal, as a hex escape would swallow the digits after it
    const std::string after[] = {"",     ",",    "/",    ":",    " 1", "\xff",        "\xb0",
                                 "\xba", "\x80", "\x7f", "\x1f", "a",  "\37212345678"};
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
        if (random() % 8 == 0) {
            text += "e" + std::string(random() % 2 ? "-" : "") + std::to_string(random() % 250);
        }
        double expected = 0;
        std::from_chars(text.data(), text.data() + text.size(), expected);
        const Lead& lead = before[random() % std::size(before)];
        const std::string& rest = after[random() % std::size(after)];
        expected *= lead.sign;
        const std::string line = lead.text + text + rest;
        std::size_t pos = lead.start;
        double value = -1;
        ASSERT_TRUE(ReadDecimalNumber(line, pos, value)) << line;
        ASSERT_EQ(value, expected) << line;
        ASSERT_EQ(std::signbit(value), std::signbit(expected)) << line;
        ASSERT_EQ(line.substr(pos), rest) << line;
    }
}

// The largest mantissa the division takes, and the carries of the digit arithmetic.
TEST(ReadNumber, AgreesWithFromCharsAtTheEdgesOfTheQuickWay) {
    for (const char* text :
         {"9007199254740992", "9007199254740993", "900719925474099.3", "0.9007199254740993",
          "18446744073709551615", "18446744073709551616", "9999999999999999999",
          "99999999.99999999", "9.9999995", "0.0000000000000000001", "00000000000000000000001.5",
          "1.00000000000000000000", "45.999999999", "12345678", "1234567.8", "0.00000000"}) {
        double expected = 0;
        std::from_chars(text, text + std::char_traits<char>::length(text), expected);
        for (const std::string& line : {std::string(text), "x" + std::string(text) + ",",
                                        std::string(text) + ", 50.123456789"}) {
            std::size_t pos = line[0] == 'x' ? 1 : 0;
            double value = -1;
            ASSERT_TRUE(ReadDecimalNumber(line, pos, value)) << line;
            EXPECT_EQ(value, expected) << line;
            EXPECT_EQ(pos, (line[0] == 'x' ? 1 : 0) + std::char_traits<char>::length(text));
        }
    }
}

// Each text alone in a heap block of exactly its size, read from every place in it: a read past
// its end (the quick way loads eight bytes at a time) is caught under AddressSanitizer.
TEST(ReadNumber, NeverReadsPastTheText) {
    std::mt19937_64 random(20240612);
    const char bytes[] = "0123456789.,e-+ \t/:\xb0";
    for (int i = 0; i < 20000; ++i) {
        const std::size_t size = 1 + random() % 30;
        const auto block = std::make_unique<char[]>(size);
        for (std::size_t k = 0; k < size; ++k) {
            block[k] = bytes[random() % (sizeof bytes - 1)];
        }
        const std::string_view text(block.get(), size);
        for (std::size_t start = 0; start <= size; ++start) {
            std::size_t pos = start;
            double value = 0;
            ReadDecimalNumber(text, pos, value);
            ASSERT_LE(pos, size) << text;
        }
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
