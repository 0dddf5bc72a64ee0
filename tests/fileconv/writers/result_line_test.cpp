/*
 * Checks the text output of results: the fixed-point number writer, the lines and headers built
 * from it, and the buffered ResultOutput beneath them. Numbers are compared byte for byte with
 * std::to_chars over ties, edges and random values, for doubles and for the 80-bit long double,
 * which FromHost turns into the writer's Extended type. Line tests fill a record and options by
 * hand and compare whole lines, covering column order, units, quoting and titles. Output reaches
 * the FILE* on a flush or when the buffer spills, so the tests flush before reading the file
 * through Contents. The last tests look at when bytes reach the file and how a failed write is
 * kept.
 */
#include "fileconv/writers/result_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "fileconv/writers/fixed_point.h"
#include "fileconv/writers/result_output.h"
#include "tests/fileconv/test_support.h"
#include "transform/angle.h"
#include "transform/inverse_conversion.h"

namespace quelbex {
namespace {

// The host's long double, the 80-bit format on x86-64 Linux and MinGW, as the writer's type.
Extended FromHost(long double value) {
    // Zero, infinity and NaN have no mantissa to split. They go through double, which keeps the
    // sign of zero and of infinity.
    if (value == 0 || !std::isfinite(value)) {
        return Extended(static_cast<double>(value));
    }
    int exponent = 0;
    // frexp gives a fraction from 0.5 up to 1, so multiplied by 2^64 it fits 64 bits with the top
    // bit set, and the exponent drops by 64 to make up for it. For 14.5 the fraction is 0.90625
    // and the exponent 4: the mantissa is 29 * 2^59 and the exponent -60, which multiply back to
    // 14.5.
    const long double fraction = std::frexp(std::fabs(value), &exponent);
    return Extended::FromParts(std::signbit(value),
                               static_cast<std::uint64_t>(std::ldexp(fraction, 64)), exponent - 64);
}

// Everything the FILE* holds so far, read back without disturbing its position.
std::string Contents(std::FILE* file) {
    const long position = std::ftell(file);
    std::rewind(file);
    std::string bytes;
    char chunk[4096];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        bytes.append(chunk, n);
    }
    // Besides restoring the place, the seek is needed by the C library: a stream open for both has
    // to be repositioned between reading and writing.
    std::fseek(file, position, SEEK_SET);
    return bytes;
}

// Gives each test an empty file of its own, closed afterwards. An output made over file_ must be
// gone before TearDown closes it.
class WriterTest : public ::testing::Test {
  protected:
    void SetUp() override { file_ = quelbex::testing::AnonymousFile(); }
    void TearDown() override { std::fclose(file_); }

    // Runs the callable against a new output and returns all that file_ holds. A second call in
    // one test would therefore return the first call's bytes as well.
    std::string Written(bool flushEveryLine, auto write) {
        ResultOutput output(file_, flushEveryLine);
        write(output);
        EXPECT_TRUE(output.Flush());
        return Contents(file_);
    }

    std::FILE* file_ = nullptr;
};

struct FixedCase {
    double value;
    const char* text;
};
void PrintTo(const FixedCase& c, std::ostream* os) {
    *os << c.text;
}

// A suite name of its own for the parameterized cases: each writes one value and compares the
// whole file.
class FixedNumbers : public ::testing::TestWithParam<FixedCase> {};

TEST_P(FixedNumbers, HaveSixDecimalsAndAPoint) {
    std::FILE* file = quelbex::testing::AnonymousFile();
    {
        ResultOutput output(file, false);
        PutFixed(output, GetParam().value);
        output.Flush();
    }
    EXPECT_EQ(Contents(file), GetParam().text);
    std::fclose(file);
}

// The cases fix the plain form: rounding at the sixth decimal (14.12345678 gives 14.123457), small
// values going to zero, and no exponent even for 1e21.
INSTANTIATE_TEST_SUITE_P(
    Values, FixedNumbers,
    ::testing::Values(FixedCase{14.5, "14.500000"}, FixedCase{-0.5, "-0.500000"},
                      FixedCase{14.12345678, "14.123457"}, FixedCase{0.0, "0.000000"},
                      FixedCase{1001120.1679404435, "1001120.167940"},
                      FixedCase{0.0000004, "0.000000"}, FixedCase{2.5e-7, "0.000000"},
                      FixedCase{1e21, "1000000000000000000000.000000"},
                      FixedCase{std::numeric_limits<double>::infinity(), "inf"},
                      FixedCase{-std::numeric_limits<double>::infinity(), "-inf"}));

// The two numbers have 309 and, with an 80-bit long double, 4933 digits before the point, and pass
// through a buffer of 16 bytes. One point in each and no 'e' show that neither was cut short or
// put in exponent form.
TEST(FixedNumbers, WriteTheLargestValuesWhole) {
    std::FILE* file = quelbex::testing::AnonymousFile();
    {
        ResultOutput output(file, false, 16);
        PutFixed(output, std::numeric_limits<double>::max());
        PutFixed(output, FromHost(std::numeric_limits<long double>::max()));
        output.Flush();
    }
    const std::string text = Contents(file);
    EXPECT_EQ(text.substr(0, 6), "179769");
    EXPECT_EQ(text.find('e'), std::string::npos);
    EXPECT_EQ(std::count(text.begin(), text.end(), '.'), 2);
    std::fclose(file);
}

// 400 characters hold any double at six decimals: at most a sign, 309 digits, the point and six
// more.
std::string ReferenceFixed(double value) {
    char text[400];
    auto [end, ec] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 6);
    return std::string(text, end);
}

// The writer's own digit loop must give std::to_chars's bytes for every double, ties included.
TEST(FixedNumbers, MatchStdToCharsEverywhere) {
    // Ties go to the even digit: 0.0078125 lies exactly between two values of six decimals and
    // becomes 0.007812. The list also holds values near powers of two and ten, the smallest
    // subnormal and negative zero.
    std::vector<double> values = {0.0078125,
                                  -0.0078125,
                                  0.5e-6,
                                  1.5e-6,
                                  2.5e-6,
                                  0.0000005,
                                  999999.9999995,
                                  9007199254740991.0,
                                  8796093022207.9995,
                                  8796093022208.0,
                                  9007199254740992.0,
                                  4.9e-324,
                                  -0.0,
                                  1e-7,
                                  123456.0000005};
    for (int j = 1; j < 512; j += 2) {
        values.push_back(j / 128.0);  // exact ties at the seventh decimal
        // These have ten decimals and are no ties at the sixth: 1/1024 is 0.0009765625 and gives
        // 0.000977.
        values.push_back(-j / 1024.0);
    }
    // A fixed seed, so that a failure comes back on the next run.
    std::mt19937_64 random(20240611);
    for (int i = 0; i < 200000; ++i) {
        // Scales run from -25 to 34, so sizes reach from tiny fractions up to 2^34.
        const int scale = static_cast<int>(random() % 60) - 25;
        std::uniform_real_distribution<double> spread(-1.0, 1.0);
        values.push_back(std::ldexp(spread(random), scale));
    }
    std::FILE* file = quelbex::testing::AnonymousFile();
    std::string expected;
    {
        ResultOutput output(file, false);
        for (double v : values) {
            // Goes through Extended although the values are doubles. Widening a double is exact,
            // so the double's own text remains the right answer.
            PutFixed(output, FromHost(v));
            output.Put(' ');
            expected += ReferenceFixed(v) + " ";
        }
        output.Flush();
    }
    // Compared as a bool on purpose: EXPECT_EQ would print both texts, which are megabytes long.
    // The message gives the place of the first difference instead.
    EXPECT_TRUE(Contents(file) == expected)
        << "first difference at byte "
        << std::mismatch(expected.begin(), expected.end(), Contents(file).begin()).first -
               expected.begin();
    std::fclose(file);
}

// The buffer is enough for the values used here, up to 1e30, but not for the largest long double,
// whose whole part alone has 4933 digits. The error code of std::to_chars is not looked at, so
// larger values must not be passed in.
std::string ReferenceFixed(long double value) {
    char text[400];
    auto [end, ec] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 6);
    return std::string(text, end);
}

// The extended values of the geographic columns take the writer's own digit loop too; the tests
// run in the C locale, where the host's std::to_chars for its 80-bit long double is the reference.
TEST(FixedNumbers, MatchStdToCharsForExtendedValues) {
    std::vector<long double> values = {0.0078125L,
                                       -0.0078125L,
                                       0.5e-6L,
                                       2.5e-6L,
                                       8796093022207.9999995L,
                                       8796093022208.0L,
                                       -0.0L,
                                       std::numeric_limits<long double>::denorm_min()};
    for (int j = 1; j < 512; j += 2) {
        values.push_back(j / 128.0L);  // exact ties at the seventh decimal
        values.push_back(-j / 1024.0L);
    }
    std::mt19937_64 random(20240612);
    for (int i = 0; i < 50000; ++i) {
        const int scale = static_cast<int>(random() % 60) - 25;
        // every bit of a 64-bit mantissa in use
        const long double fraction = std::ldexp(static_cast<long double>(random()), -64);
        values.push_back((i % 2 == 0 ? 1 : -1) * std::ldexp(fraction, scale));
    }
    std::FILE* file = quelbex::testing::AnonymousFile();
    std::string expected;
    {
        ResultOutput output(file, false);
        for (long double v : values) {
            PutFixed(output, FromHost(v));
            output.Put(' ');
            expected += ReferenceFixed(v) + " ";
        }
        output.Flush();
    }
    const std::string written = Contents(file);
    EXPECT_TRUE(written == expected)
        << "first difference at byte "
        << std::mismatch(expected.begin(), expected.end(), written.begin()).first -
               expected.begin();
    std::fclose(file);
}

// A C locale with a decimal comma (as a window may set) changes no byte.
TEST(FixedNumbers, IgnoreTheLocale) {
    // Names differ between systems, so several are tried and the first one that really uses a
    // decimal comma is kept.
    bool commaLocale = false;
    for (const char* name : {"Czech", "cs_CZ.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8"}) {
        if (std::setlocale(LC_ALL, name) != nullptr &&
            std::string(std::localeconv()->decimal_point) == ",") {
            commaLocale = true;
            break;
        }
    }
    if (!commaLocale) {
        // A name may have been accepted without having a comma, so the locale is set back before
        // the test is skipped.
        std::setlocale(LC_ALL, "C");
        GTEST_SKIP() << "no locale with a decimal comma installed";
    }
    const std::vector<long double> extended = {14.5L, -0.5L, 49.123456789L, 1e30L};
    const std::vector<double> plain = {14.5, 1e30};
    std::FILE* file = quelbex::testing::AnonymousFile();
    {
        ResultOutput output(file, false);
        for (long double v : extended) {
            PutFixed(output, FromHost(v));
            output.Put(' ');
        }
        for (double v : plain) {
            PutFixed(output, v);
            output.Put(' ');
        }
        // Still under the comma locale: writing and flushing have to be finished before it is set
        // back.
        output.Flush();
    }
    // The reference for long double is meant for the C locale, so the locale goes back before any
    // expected text is made.
    std::setlocale(LC_ALL, "C");
    std::string expected;
    for (long double v : extended) {
        expected += ReferenceFixed(v) + " ";
    }
    for (double v : plain) {
        expected += ReferenceFixed(v) + " ";
    }
    // Checks the reference itself. If it had used commas too, the comparison below could agree on
    // wrong text.
    EXPECT_EQ(expected.substr(0, 30), "14.500000 -0.500000 49.123457 ");
    EXPECT_EQ(Contents(file), expected);
    std::fclose(file);
}

// Takes the number of decimals as an argument and serves both types. 5000 characters leave room
// even for the largest 80-bit value, with its 4933 digits before the point.
template <class Number>
std::string ReferenceFixed(Number value, int decimals) {
    char text[5000];
    auto [end, ec] =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    return std::string(text, end);
}

// Every number of decimals, doubles and extended values alike, ties included: the quick path
// must give std::to_chars's bytes.
TEST(FixedNumbers, MatchStdToCharsForEveryNumberOfDecimals) {
    std::mt19937_64 random(20240612);
    std::uniform_real_distribution<double> spread(-1.0, 1.0);
    std::vector<long double> values = {
        0.0L, -0.0L, 0.5L, 2.5e-9L, 1.5e-9L, 0x1p34L, -0x1p40L, 0x1p43L, 50.4656719249993700001L};
    for (int j = 1; j < 256; j += 2) {
        values.push_back(j / 1024.0L);  // exact ties at several decimals
        values.push_back(-j / 0x1p40L);
    }
    for (int i = 0; i < 20000; ++i) {
        // Scales from -30 to 39, so values lie on both sides of 1 and reach far into the whole
        // part.
        const int scale = static_cast<int>(random() % 70) - 30;
        // 64 significant bits where long double has them
        values.push_back(std::ldexp(static_cast<long double>(spread(random)) +
                                        static_cast<long double>(spread(random)) * 0x1p-53L,
                                    scale));
    }
    // Each number of decimals gets its own file and expected text, so a failure names the setting
    // that broke.
    for (int decimals = 0; decimals <= kMaxFixedDecimals; ++decimals) {
        std::FILE* file = quelbex::testing::AnonymousFile();
        std::string expected;
        {
            ResultOutput output(file, false);
            for (long double v : values) {
                // The same value is written as Extended and as a double. Narrowing may change it,
                // so the double gets its own reference text, and both texts are added in the order
                // written.
                const double d = static_cast<double>(v);
                PutFixed(output, FromHost(v), decimals);
                output.Put(' ');
                PutFixed(output, d, decimals);
                output.Put(' ');
                expected += ReferenceFixed(v, decimals) + " " + ReferenceFixed(d, decimals) + " ";
            }
            output.Flush();
        }
        const std::string written = Contents(file);
        EXPECT_TRUE(written == expected)
            << decimals << " decimals, first difference at byte "
            << std::mismatch(expected.begin(), expected.end(), written.begin()).first -
                   expected.begin();
        std::fclose(file);
    }
}

// Where the writer's paths meet or end: 1/2 (below it the general rounding takes over), every
// length of the whole part (eight digits are written at a time), fractions that carry into the
// whole part, exact ties, the largest values before {fmt} takes over, signed zero and subnormals.
TEST(FixedNumbers, MatchStdToCharsAtTheEdgesOfEveryPath) {
    std::vector<double> plain = {0.5,
                                 0.25,
                                 0.75,
                                 1.0,
                                 1.5,
                                 2.5,
                                 -0.0,
                                 0.0,
                                 4.9e-324,
                                 2.2250738585072014e-308,
                                 0x1p-64,
                                 0x1p-70,
                                 -0.4999999999999999};
    std::vector<long double> extended = {
        0.5L, 0.25L, 1.0L, -0.0L, 0x1p-64L, 0x1p-16445L, std::numeric_limits<long double>::min()};
    // Adds ten values to each list: five neighbouring ones around a positive v, and the same five
    // negated. The steps differ by type, since a double's neighbours lie 2048 times farther apart
    // than those of an 80-bit value.
    const auto around = [&](long double v) {
        // two steps down to two steps up, of each type
        double d = std::nextafter(std::nextafter(static_cast<double>(v), 0.0), 0.0);
        long double x = std::nextafter(std::nextafter(v, 0.0L), 0.0L);
        for (int i = 0; i < 5; ++i) {
            plain.insert(plain.end(), {d, -d});
            extended.insert(extended.end(), {x, -x});
            d = std::nextafter(d, 1e300);
            x = std::nextafter(x, 1e300L);
        }
    };
    around(0.5L);
    long double power = 1;
    // The powers of ten from 1 to 10^13 give whole parts of one to fourteen digits, and the values
    // just below each power have one digit fewer.
    for (int k = 0; k <= 13; ++k, power *= 10) {
        around(power);
        for (int decimals = 0; decimals <= kMaxFixedDecimals; ++decimals) {
            // half a unit of the last decimal below the power: the fraction carries
            around(power - 0.5L / std::pow(10.0L, decimals));
            // exact ties at `decimals` on both sides of the power, rounding up and down
            for (const long double odd : {-3.0L, -1.0L, 1.0L, 3.0L}) {
                // An odd multiple of 2^-(decimals+1) has exactly one decimal too many, and that
                // one is a 5. For 10 and two decimals, 10.125 goes down to 10.12 and 10.375 up to
                // 10.38, the even digit each time.
                around(power + std::ldexp(odd, -decimals - 1));
            }
        }
    }
    // Both sides of each of these powers of two are taken, so a path that ends at one of them is
    // compared just before and just after it.
    for (const double limit : {0x1p34, 0x1p37, 0x1p40, 0x1p43}) {
        around(limit);
    }
    // A mantissa of 64 set bits times 2^-70 to 2^-21 gives values just below 2^-6 to just below
    // 2^43, where any bit lost in a shift would show.
    for (int exponent = -70; exponent <= -21; ++exponent) {  // every bit of the significand set
        extended.push_back(std::ldexp(static_cast<long double>(~std::uint64_t{0}), exponent));
    }
    for (int decimals = 0; decimals <= kMaxFixedDecimals; ++decimals) {
        std::FILE* file = quelbex::testing::AnonymousFile();
        std::string expected;
        {
            ResultOutput output(file, false);
            for (double v : plain) {
                PutFixed(output, v, decimals);
                output.Put(' ');
                expected += ReferenceFixed(v, decimals) + " ";
            }
            for (long double v : extended) {
                PutFixed(output, FromHost(v), decimals);
                output.Put(' ');
                expected += ReferenceFixed(v, decimals) + " ";
            }
            output.Flush();
        }
        const std::string written = Contents(file);
        // Again a bool, with only the first 2000 characters of the output printed on failure.
        EXPECT_TRUE(written == expected)
            << decimals << " decimals, first difference at byte "
            << std::mismatch(expected.begin(), expected.end(), written.begin()).first -
                   expected.begin()
            << "\n"
            << written.substr(0, 2000);
        std::fclose(file);
    }
}

TEST_F(WriterTest, GeographicColumnsUseTheExtendedDegrees) {
    // The reference is printf's rounding of the extended value (the tests run in the C locale).
    PointConversion record;
    record.LonBessel = 0.25132741228718345;
    record.LatBessel = 0.8807848;
    OutputOptions options;
    // With the planar columns off, the line is the id, two angles and the rest. The empty rest
    // still leaves its separator at the end.
    options.PlanarColumns = false;
    options.GeographicColumns = true;
    char expected[128];
    constexpr long double kDegreesPerRadian = 57.295779513082320876798154814105170L;
    const long double lon = record.LonBessel * kDegreesPerRadian;
    // The record holds radians as doubles, and the long double factor makes the product extended.
    // Multiplying in double first could change the last written decimal.
    const long double lat = record.LatBessel * kDegreesPerRadian;
    std::snprintf(expected, sizeof expected, "g,%.6Lf,%.6Lf,\r\n", lon, lat);
    EXPECT_EQ(
        Written(false, [&](ResultOutput& out) { WriteResultLine(out, "g", "", record, options); }),
        expected);
}

TEST_F(WriterTest, WritesTheColumnsInTheirFixedOrder) {
    PointConversion record;
    record.KrovakX = 1001120.25;
    record.KrovakY = 738666.5;
    record.LonBessel = 0.0;
    record.LatBessel = 0.0;
    // Unlike the Bessel angles, which are in radians, the WGS values of this record are in degrees
    // already: 14.5 is written as it stands.
    record.LonWgs = 14.5;
    record.LatWgs = -0.5;
    OutputOptions options;
    options.GeographicColumns = true;
    options.WgsColumns = true;
    // Turns both planar values negative in the output, while the record keeps them positive.
    options.ThirdQuadrant = true;
    options.Separator = ';';
    EXPECT_EQ(Written(false,
                      [&](ResultOutput& out) {
                          WriteHeader(out, options);
                          // The empty id still gives its column, so the line starts with a
                          // separator. The rest goes out unchanged although it contains the
                          // separator.
                          WriteResultLine(out, "", "r;s", record, options);
                      }),
              "id;-xkrov;-ykrov;ljtsk;fijtsk;lwgs84;fiwgs84;rest\r\n"
              ";-1001120.250000;-738666.500000;0.000000;0.000000;14.500000;-0.500000;r;s\r\n");
}

TEST_F(WriterTest, WritesTheWayBacksColumnsInTheirOrderAndPrecision) {
    InverseConversion record;
    record.KrovakX = 1001120.1679404435;
    record.KrovakY = 738666.7817861433;
    record.LatBessel = DegreesToRadians(50.46649865963468L);
    record.LonBessel = DegreesToRadians(14.399744996671354L);
    // In the inverse record the WGS angles are radians too, unlike in PointConversion, so all four
    // are converted here.
    record.LatWgs = DegreesToRadians(50.46567192499937L);
    record.LonWgs = DegreesToRadians(14.398626136109904L);
    OutputOptions options;
    options.InverseGeographicColumns = true;
    options.InversePlanarColumns = true;
    options.Separator = '\t';
    // Angles get nine decimals and planar values three: 1001120.1679 becomes 1001120.168. The WGS
    // columns come first. Empty titles give the default "id" and "rest".
    EXPECT_EQ(Written(false,
                      [&](ResultOutput& out) {
                          WriteHeader(out, options, {}, Direction::Inverse);
                          WriteResultLine(out, "7", "r", record, options);
                      }),
              "id\tlwgs84\tfiwgs84\tljtsk\tfijtsk\txkrov\tykrov\trest\r\n"
              "7\t14.398626136\t50.465671925\t14.399744997\t50.466498660\t1001120.168\t738666.782"
              "\tr\r\n");
}

// An id, a rest and the options that decide their quoting, with the line they have to give.
struct QuotingCase {
    const char* name;
    TextQuoting quoting;
    char separator;
    const char* id;
    const char* rest;
    const char* line;  // without its CR LF
};
void PrintTo(const QuotingCase& c, std::ostream* os) {
    *os << c.name;
}

// Uses WithParamInterface because WriterTest already is a ::testing::Test; TestWithParam would
// bring in a second one.
class Quoting : public WriterTest, public ::testing::WithParamInterface<QuotingCase> {};

TEST_P(Quoting, QuotesOnlyTheChosenTextsAndOnlyWhenNeeded) {
    const QuotingCase& c = GetParam();
    OutputOptions options;
    // Without number columns the line is just id, separator and rest, so the record's values play
    // no part.
    options.PlanarColumns = false;
    options.Separator = c.separator;
    options.Quoting = c.quoting;
    EXPECT_EQ(Written(false,
                      [&](ResultOutput& out) {
                          WriteResultLine(out, c.id, c.rest, PointConversion{}, options);
                      }),
              std::string(c.line) + "\r\n");
}

// Quotes are added only if the text holds the separator in use, a quote or a line break: "a,b"
// needs them with a comma but not with a semicolon. Inner quotes are doubled. With Id alone the
// rest may stand for several columns and is left as it is; IdAndRest treats it as a single field.
INSTANTIATE_TEST_SUITE_P(
    Cases, Quoting,
    ::testing::Values(
        // the line layouts keep their bytes whatever the texts hold
        QuotingCase{"NoneKeepsSemicolon", TextQuoting::None, ';', "a;b", "x;y", "a;b;x;y"},
        QuotingCase{"NoneKeepsTab", TextQuoting::None, '\t', "a\tb", "", "a\tb\t"},
        QuotingCase{"NoneKeepsQuote", TextQuoting::None, ',', "\"a\"", "", "\"a\","},
        QuotingCase{"PlainIdAsItIs", TextQuoting::Id, ',', "Sněžka 1", "r", "Sněžka 1,r"},
        QuotingCase{"IdWithSeparator", TextQuoting::Id, ',', "a,b", "", "\"a,b\","},
        QuotingCase{"OtherSeparatorNeedsNone", TextQuoting::Id, ';', "a,b", "", "a,b;"},
        QuotingCase{"IdWithTab", TextQuoting::Id, '\t', "a\tb", "", "\"a\tb\"\t"},
        QuotingCase{"QuotesDoubled", TextQuoting::Id, ',', "say \"hi\"", "", "\"say \"\"hi\"\"\","},
        QuotingCase{"LineBreak", TextQuoting::Id, ',', "a\nb", "", "\"a\nb\","},
        QuotingCase{"EmptyIdStaysEmpty", TextQuoting::Id, ',', "", "", ","},
        QuotingCase{"RestOfColumnsKept", TextQuoting::Id, ';', "a;b", "c;d", "\"a;b\";c;d"},
        QuotingCase{"RestAsOneField", TextQuoting::IdAndRest, ';', "a", "c;d", "a;\"c;d\""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WriterTest, HeaderTakesTheInputsTitlesQuotedLikeTheTexts) {
    OutputOptions options;
    options.Separator = ';';
    options.Quoting = TextQuoting::Id;
    EXPECT_EQ(Written(false,
                      [&](ResultOutput& out) {
                          // The first title holds the separator and is quoted. The second names
                          // two columns of the rest, so its semicolon has to stay bare.
                          WriteHeader(out, options, {"Číslo; bodu", "Pozn.;Výška"});
                          // An empty title for the rest falls back to "rest".
                          WriteHeader(out, options, {"Bod", ""});
                      }),
              "\"Číslo; bodu\";-xkrov;-ykrov;Pozn.;Výška\r\n"
              "Bod;-xkrov;-ykrov;rest\r\n");
}

TEST_F(WriterTest, FlushesEveryLineOnlyWhenAsked) {
    PointConversion record;
    OutputOptions options;
    {
        ResultOutput perLine(file_, true);
        WriteResultLine(perLine, "1", "", record, options);
        // Read before any Flush call: the line has already been handed to the FILE*.
        EXPECT_EQ(Contents(file_), "1,0.000000,0.000000,\r\n");
    }
    std::FILE* other = quelbex::testing::AnonymousFile();
    {
        ResultOutput buffered(other, false);
        WriteResultLine(buffered, "1", "", record, options);
        // Contents reads through the same FILE*, so it would see even bytes waiting in the C
        // library. An empty result means the line is still in the output's own buffer.
        EXPECT_EQ(Contents(other), "");
        EXPECT_TRUE(buffered.Flush());
        EXPECT_EQ(Contents(other), "1,0.000000,0.000000,\r\n");
    }
    std::fclose(other);
}

TEST_F(WriterTest, SpillsLongTextsThroughASmallBuffer) {
    const std::string id(1000, 'i');
    const std::string rest(3000, 'r');
    OutputOptions options;
    options.PlanarColumns = false;
    std::FILE* file = quelbex::testing::AnonymousFile();
    {
        // Both texts are many times longer than the 16-byte buffer, and every byte has to arrive
        // once and in order.
        ResultOutput output(file, false, 16);
        WriteResultLine(output, id, rest, PointConversion{}, options);
        EXPECT_TRUE(output.Flush());
    }
    EXPECT_EQ(Contents(file), id + "," + rest + "\r\n");
    std::fclose(file);
}

TEST(WriterFailure, IsDetectedAndSticks) {
    for (bool perLine : {true, false}) {
        std::FILE* full = std::fopen("/dev/full", "wb");
        if (full == nullptr) {
            GTEST_SKIP() << "no /dev/full here";
        }
        ResultOutput output(full, perLine);
        WriteHeader(output, OutputOptions{});
        // With a flush per line the failure is known as soon as the header is written. Otherwise
        // the header is still in the buffer, and nothing has failed until Flush tries to write it.
        EXPECT_EQ(output.Failed(), perLine);
        EXPECT_FALSE(output.Flush());
        EXPECT_TRUE(output.Failed());
        // Further text must not clear the failure: the next Flush has to return false again.
        output.Put("more");
        EXPECT_FALSE(output.Flush());
        std::fclose(full);
    }
}

}  // namespace
}  // namespace quelbex
