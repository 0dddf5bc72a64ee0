/*
 * Checks the text AppendShortest writes for a double, first against a fixed table and then against
 * std::to_chars on a large mix of values. Both tests compare strings, not numbers, so a lost sign
 * on zero or a different exponent form fails even where the value would read back equal.
 */
#include "cli/value_lines.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace quelbex {
namespace {

struct ShortestCase {
    double value;
    const char* text;
};

const ShortestCase kShortestCases[] = {
    {50.465671925, "50.465671925"},
    {-1001120.16790123, "-1001120.16790123"},
    {100, "100"},
    {1e15, "1e+15"},  // shorter than fifteen zeros
    {123456789012345.0, "123456789012345"},
    {12345678901234567.0, "12345678901234568"},    // as long as 1.2345678901234568e+16: fixed
    {-73076382404110368.0, "-73076382404110368"},  // exact digits, not shortest ones and zeros
    {0.001, "0.001"},
    {1e-5, "1e-05"},
    {0.1 + 0.2, "0.30000000000000004"},
    {5e-324, "5e-324"},
    {1.7976931348623157e308, "1.7976931348623157e+308"},
    {0.0, "0"},
    {-0.0, "-0"},
};

TEST(ShortestNumbers, WorkedExamples) {
    for (const ShortestCase& c : kShortestCases) {
        std::string line;
        AppendShortest(line, c.value);
        EXPECT_EQ(line, c.text);
    }
}

// Where the host has the C++ library's shortest form, the text is its text, byte for byte.
TEST(ShortestNumbers, MatchStdToChars) {
    std::mt19937_64 random(20261217);
    std::uniform_real_distribution<double> degrees(-400, 400);
    std::vector<double> values;
    for (int i = 0; i < 100000; ++i) {
        // Random bits reach the whole exponent range, subnormals included. About one pattern in
        // 2048 is a NaN, so some fifty of these values check the text of NaNs too.
        values.push_back(std::bit_cast<double>(random()));
        values.push_back(degrees(random));
        values.push_back(static_cast<double>(random() % 100000000) * 1e-3);
    }
    for (int power = -30; power <= 30; ++power) {
        values.push_back(std::pow(10.0, power));
        values.push_back(3 * std::pow(10.0, power));
    }
    for (const double value : values) {
        // The longest shortest form of a double takes 24 characters, as in
        // -2.2250738585072014e-308, so the call cannot run out of room. It writes no terminating
        // null, hence the end taken from result.ptr.
        char buffer[64];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        std::string line;
        AppendShortest(line, value);
        ASSERT_EQ(line, std::string(buffer, result.ptr)) << value;
    }
}

}  // namespace
}  // namespace quelbex
