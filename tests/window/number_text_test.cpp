#include "window/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "transform/angle.h"

namespace quelbex {
namespace {

struct FormatCase {
    Extended value;
    const char* text;
};

const FormatCase kFormatCases[] = {
    {2.5, "2.5"},
    {100, "100"},
    {0.0001, "0.0001"},
    {0.000099, "9.9E-5"},
    {1.0 / 3, "0.333333333333333"},
    {2.0 / 3, "0.666666666666667"},
    {123456789012345.6, "123456789012346"},
    {1e15, "1E15"},
    {1e20, "1E20"},
    {3.6e-6, "3.6E-6"},
    {-0.5, "-0.5"},
    {0.0, "0"},
    {-0.0, "0"},
    {999999999999999.5, "1E15"},  // the carry moves the exponent
    {0.9999999999999999, "1"},    // rounds up to a single digit
    {-1001120.16790123, "-1001120.16790123"},
    {56.4189300000083, "56.4189300000083"},
    {1e-300, "1E-300"},
    {std::numeric_limits<double>::denorm_min(), "4.94065645841247E-324"},
};

TEST(NumberToText, GeneralFormatWith15SignificantDigits) {
    for (const FormatCase& c : kFormatCases) {
        EXPECT_EQ(NumberToText(c.value, "."), c.text) << static_cast<double>(c.value);
    }
}

TEST(NumberToText, ExtendedValuesAreRoundedOnlyOnce) {
    // 180/pi times the double below pi is 179.99999999999999998... in the extended format.
    EXPECT_EQ(NumberToText(RadiansToDegrees(3.141592653589793), "."), "180");
    EXPECT_EQ(NumberToText(DmsToDegrees(50, 27, 56.41893), "."), "50.465671925");
    // 2^70 + 2^7: more digits than a double holds, exactly.
    EXPECT_EQ(NumberToText(Extended::FromParts(true, 0x8000000000000002, 7), ","),
              "-1,18059162071741E21");
}

TEST(NumberToText, HalfAtTheFifteenthDigitGoesAwayFromZeroOnlyOnAnExactTie) {
    // Exact binary ties at the 16th significant digit go away from zero, not to even.
    EXPECT_EQ(NumberToText(1234567890123.125, "."), "1234567890123.13");
    EXPECT_EQ(NumberToText(-1234567890123.125, "."), "-1234567890123.13");
    EXPECT_EQ(NumberToText(1234567890123445.0, "."), "1.23456789012345E15");
    // Exactly 9.88344746135223495...: a 17-digit print shows ...2235|0 and would round up.
    EXPECT_EQ(NumberToText(9.883447461352235, "."), "9.88344746135223");
    // 0.1 + 0.2 prints as 0.30000000000000004 with 17 digits: the 16th digit is 0.
    EXPECT_EQ(NumberToText(0.1 + 0.2, "."), "0.3");
}

TEST(NumberToText, NonFiniteValues) {
    EXPECT_EQ(NumberToText(std::numeric_limits<double>::quiet_NaN(), "."), "NAN");
    EXPECT_EQ(NumberToText(INFINITY, "."), "INF");
    EXPECT_EQ(NumberToText(-INFINITY, "."), "-INF");
}

TEST(NumberToText, UsesTheGivenDecimalSymbol) {
    EXPECT_EQ(NumberToText(-49.5, ","), "-49,5");
    EXPECT_EQ(NumberToText(3.6e-6, ","), "3,6E-6");
    EXPECT_EQ(NumberToText(0.25, "٫"), "0٫25");  // a symbol of more than one byte
}

struct ParseCase {
    const char* text;
    double value;
};

const ParseCase kValidTexts[] = {
    {" 50.5 ", 50.5}, {"+5.05e1", 50.5}, {".", 0},
    {"1E", 1},        {"-.5", -0.5},     {"5.", 5},
    {"1e-400", 0},  // inside the extended range, below the double one
    {"2.5E+2", 250},  {"0E999", 0},      {"50.465671925", 50.465671925},
    {"0.1", 0.1},  // rounded once, straight from the text
    {"1e-499", 0},
};

TEST(TextToNumber, ValidTexts) {
    for (const ParseCase& c : kValidTexts) {
        EXPECT_EQ(TextToNumber(c.text, "."), c.value) << c.text;
    }
}

const char* const kInvalidTexts[] = {
    "",      "   ", "-",      "+",    "50.5°", "1 000", "\t50.5", "50,5",
    "1.2.3", "e5",  "1e5000", "1e5x", "abc",   "1e+-5", "- 5",    "50.5\n",
};

TEST(TextToNumber, InvalidTextsRaiseTheErrorNamingTheWholeText) {
    for (const char* text : kInvalidTexts) {
        try {
            TextToNumber(text, ".");
            ADD_FAILURE() << "accepted '" << text << "'";
        } catch (const InvalidNumberText& error) {
            EXPECT_EQ(error.what(),
                      "'" + std::string(text) + "' is not a valid floating point value");
        }
    }
}

TEST(TextToNumber, ExponentReadingStopsAt500) {
    EXPECT_THROW(TextToNumber("1e5000", "."), InvalidNumberText);  // "0" left over
    EXPECT_THROW(TextToNumber("1e999", "."), FloatingPointOverflow);
    // 4, 49, 499 are below 500, so the fourth digit is read: 1e4999 is beyond even extended.
    EXPECT_THROW(TextToNumber("1e4999", "."), InvalidNumberText);
}

TEST(TextToNumber, BeyondTheDoubleRangeIsAnOverflow) {
    try {
        TextToNumber("-2e308", ".");
        FAIL();
    } catch (const FloatingPointOverflow& error) {
        EXPECT_STREQ(error.what(), "Floating point overflow");
    }
    EXPECT_EQ(TextToNumber("1.7976931348623157e308", "."), std::numeric_limits<double>::max());
}

// The extended type's largest value is 1.18973149535723176502...e4932; from half its last unit
// above it a text no longer holds a number.
TEST(TextToNumber, TheExtendedRangeEndsWhereItsLargestValueRoundsToInfinity) {
    for (const char* overflow :
         {"1e4932", "1.18973149535723176502e4932", "-1.189731495357231765053e4932",
          "0.0118973149535723176505e4934", "11897314953572317650e4913",
          "1189731495357231765053511589829488667965e4893"}) {
        EXPECT_THROW(TextToNumber(overflow, "."), FloatingPointOverflow) << overflow;
    }
    for (const char* beyond : {"1.2e4932", "1.1897314953572317650536e4932", "-1e4933",
                               "1189731495357231765053511589829488667967e4893"}) {
        EXPECT_THROW(TextToNumber(beyond, "."), InvalidNumberText) << beyond;
    }
    EXPECT_EQ(TextToNumber("-1e-4000", "."), 0.0);
    EXPECT_TRUE(std::signbit(TextToNumber("-1e-4000", ".")));
}

TEST(TextToNumber, CommaLocale) {
    EXPECT_EQ(TextToNumber("50,5", ","), 50.5);
    EXPECT_THROW(TextToNumber("50.465671925", ","), InvalidNumberText);
    EXPECT_EQ(TextToNumber(",", ","), 0);
}

TEST(TextToNumber, ReadsBackEveryTextThatNumberToTextWrites) {
    const double values[] = {1.0 / 3, -49.5, 3.6e-6, 1e20, 738666.781812345, 56.4189300000083};
    for (const char* symbol : {".", ","}) {
        for (double v : values) {
            const std::string text = NumberToText(v, symbol);
            EXPECT_EQ(NumberToText(TextToNumber(text, symbol), symbol), text);
        }
    }
}

}  // namespace
}  // namespace quelbex
