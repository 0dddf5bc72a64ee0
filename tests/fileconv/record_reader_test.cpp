/*
 * Tests the reading of text records, from single numbers up to whole conversion runs. Tables of
 * cases feed LineReader::ReadNumber and the two line parsers, whose results go through one shared
 * check. A seeded random test holds ReadNumber against std::from_chars, and a few tests step a
 * reader past the end of its line. The last part sends the same input through the conversion loops
 * twice, flushing every line and buffered, over temporary files, and requires identical results.
 */
#include "fileconv/record_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <string>

namespace quelbex {
namespace {

struct NumberCase {
    const char* text;
    std::optional<double> value;  // empty: not a number
    const char* after;            // what is left of the line after the read
};
// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of NumberCase. Failure messages then show the text that was read instead of the bytes of the
// struct.
void PrintTo(const NumberCase& c, std::ostream* os) {
    *os << c.text;
}

class ReadNumberCases : public ::testing::TestWithParam<NumberCase> {};

TEST_P(ReadNumberCases, FollowsTheNumberSyntax) {
    const NumberCase& c = GetParam();
    LineReader reader(c.text);
    // A start value that no case expects, so the check in the else branch can tell an untouched
    // target from one that was written before the read failed.
    double value = -777.0;
    const bool ok = reader.ReadNumber(value);
    // ASSERT and not EXPECT: if a refused text were read after all, the code below would
    // dereference an empty optional.
    ASSERT_EQ(ok, c.value.has_value()) << c.text;
    if (ok) {
        EXPECT_EQ(value, *c.value) << c.text;
        // -0.0 == 0.0 holds, so only the sign bit shows that "-0" and the underflowing
        // "-0.0001e-400" keep their minus.
        EXPECT_EQ(std::signbit(value), std::signbit(*c.value)) << c.text;
        EXPECT_EQ(reader.ReadRest(), c.after) << c.text;
    } else {
        EXPECT_EQ(value, -777.0) << "a failed read leaves the target alone: " << c.text;
    }
}

// A number ends at the first character that cannot continue it: "1.2.3" gives 1.2 and leaves ".3",
// and "0x10" gives 0 and leaves "x10". An exponent that has begun needs digits, so "1e," is
// refused as a whole and not read as 1. Blanks may stand before the sign and between sign and
// digits.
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

// A row of either layout's table. The defaults let a refused line be given by its first three
// values, as the other fields are compared only when a record was read.
struct LineCase {
    // Becomes part of the test's name, so it must be unique within its table and hold only
    // letters, digits and underscores.
    const char* name;
    const char* line;
    bool isRecord;
    const char* id = "";
    double longitude = 0;
    double latitude = 0;
    const char* rest = "";
};
void PrintTo(const LineCase& c, std::ostream* os) {
    *os << c.name;
}

// The ASSERT leaves only this helper, which is enough because both callers do nothing after it.
// Coordinates are compared exactly, without tolerance.
void ExpectRecord(const std::optional<PointRecord>& r, const LineCase& c) {
    ASSERT_EQ(r.has_value(), c.isRecord) << c.line;
    if (r) {
        EXPECT_EQ(r->Id, c.id);
        EXPECT_EQ(r->Longitude, c.longitude);
        EXPECT_EQ(r->Latitude, c.latitude);
        EXPECT_EQ(r->Rest, c.rest);
    }
}

class AsciiLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(AsciiLines, ReadsOneRecordPerLine) {
    ExpectRecord(ParseAsciiLine(GetParam().line), GetParam());
}

// Rest begins right behind the latitude here, so it keeps its comma: ", well". The limits
// themselves are valid, -180 and 90, while 180.000001 is not. A decimal comma shows up as a range
// error: in "1, 14,567, 50,345" the longitude is 14 and the latitude would be 567.
INSTANTIATE_TEST_SUITE_P(
    Cases, AsciiLines,
    ::testing::Values(
        LineCase{"Plain", "1, 14.567, 50.345", true, "1", 14.567, 50.345, ""},
        LineCase{"EmptyId", ",14.5,50.1", true, "", 14.5, 50.1, ""},
        LineCase{"IdKeepsBlanks", "a , 14.5 , 50.1", true, "a ", 14.5, 50.1, ""},
        LineCase{"LeadingBlanksInId", "  a, 14.5, 50.1", true, "  a", 14.5, 50.1, ""},
        LineCase{"RestFromAfterLatitude", "1, 14.5, 50.3, well", true, "1", 14.5, 50.3, ", well"},
        LineCase{"RestRightAfterNumber", "1,14.5,50.3abc", true, "1", 14.5, 50.3, "abc"},
        LineCase{"Limits", "p,-180,90", true, "p", -180.0, 90.0, ""},
        LineCase{"NoComma", "a line without any comma", false},
        LineCase{"SeparatorNotComma", "1, 14.5 50.1", false},
        LineCase{"SemicolonSeparator", "1, 14.5; 50.1", false},
        LineCase{"DecimalComma", "1, 14,567, 50,345", false},
        LineCase{"BadLongitude", "x, abc, 50.1", false},
        LineCase{"ExponentWithoutDigits", "5, 1e, 50.1", false},
        LineCase{"LatitudeMissing", "7, 14.5,", false},
        LineCase{"SecondCommaMissing", "7, 14.5", false},
        LineCase{"LongitudeOutOfRange", "1, 180.000001, 50", false},
        LineCase{"LatitudeOutOfRange", "1, 14, -90.5", false},
        LineCase{"HugeNumber", "1, 1e999, 50", false},
        LineCase{"TitleLine", "id, délka, šířka", false}),
    [](const auto& info) { return std::string(info.param.name); });

class WaypointPlusLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(WaypointPlusLines, ReadsOneRecordPerLine) {
    ExpectRecord(ParseWaypointPlusLine(GetParam().line), GetParam());
}

// Here the id follows the numbers and the comma behind it belongs to neither field, so Rest is "x"
// and not ",x". The comma after the latitude is required, but the id behind it may be empty:
// "14.5,50.1," is a record and "14.5,50.1" is not.
INSTANTIATE_TEST_SUITE_P(
    Cases, WaypointPlusLines,
    ::testing::Values(
        LineCase{"Plain", "14.5,50.1, P1,x", true, " P1", 14.5, 50.1, "x"},
        LineCase{"RestKeepsCommas", "14.5,50.1,P3,a,b", true, "P3", 14.5, 50.1, "a,b"},
        LineCase{"IdToLineEnd", "14.5,50.1,P9", true, "P9", 14.5, 50.1, ""},
        LineCase{"EndsAfterCommaBehindLatitude", "14.5,50.1,", true, "", 14.5, 50.1, ""},
        LineCase{"EmptyRest", "14.5,50.1,P2,", true, "P2", 14.5, 50.1, ""},
        LineCase{"BlanksAroundNumbers", " -14.5 , -50.1 ,P4 , r", true, "P4 ", -14.5, -50.1, " r"},
        LineCase{"LongIdWhole", "1,2,0123456789012345678901234567890123456789012345678901234,r",
                 true, "0123456789012345678901234567890123456789012345678901234", 1.0, 2.0, "r"},
        LineCase{"EndsAfterLatitude", "14.5,50.1", false},
        LineCase{"SeparatorNotComma", "14.5 50.1,P2,", false},
        LineCase{"DecimalComma", "14,567,50,345,P3,", false},
        LineCase{"TitleLine", "lon,lat,name,comment", false},
        LineCase{"LatitudeOutOfRange", "14.5,91,P,", false}),
    [](const auto& info) { return std::string(info.param.name); });

// The quick way for short decimal numbers must agree with the general conversion.
TEST(ReadNumber, AgreesWithFromCharsOnGpsLikeNumbers) {
    // The fixed seed gives the same texts on every run, so a failure can be repeated.
    std::mt19937_64 random(20240611);
    for (int i = 0; i < 200000; ++i) {
        const int wholeDigits = static_cast<int>(random() % 8);
        // Up to 7 whole digits and 21 decimals make 28 digits, far more than a double holds
        // exactly, so the texts fall on both sides of what a short conversion can handle.
        const int decimals = static_cast<int>(random() % 22);
        std::string text;
        for (int d = 0; d < wholeDigits; ++d) {
            text += static_cast<char>('0' + random() % 10);
        }
        // With no digits on either side the text would be empty, which is no number; such a draw
        // gets a point and one decimal, like ".7".
        if (decimals > 0 || wholeDigits == 0) {
            text += '.';
            for (int d = 0; d < std::max(decimals, 1); ++d) {
                text += static_cast<char>('0' + random() % 10);
            }
        }
        double expected = 0;
        // from_chars takes neither a leading plus nor blanks; the generated texts have none, so it
        // can serve as the reference.
        std::from_chars(text.data(), text.data() + text.size(), expected);
        double value = -1;
        LineReader reader(text);
        ASSERT_TRUE(reader.ReadNumber(value)) << text;
        ASSERT_EQ(value, expected) << text;
    }
}

// The calls build on each other. ReadUpTo stops before the comma and PeekNext leaves it there, so
// ReadComma still finds it; from then on the reader is at the end and each further read must come
// back empty or false.
TEST(LineReader, NeverReadsPastItsLine) {
    LineReader reader("ab,");
    EXPECT_EQ(reader.ReadUpTo(','), "ab");
    EXPECT_EQ(reader.PeekNext(), ',');
    EXPECT_TRUE(reader.ReadComma());
    EXPECT_EQ(reader.PeekNext(), std::nullopt);
    EXPECT_TRUE(reader.AtLineEnd());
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
    // The length is given because a string_view made from the bare literal would end at the zero
    // byte and be empty, which counts as blank.
    EXPECT_FALSE(IsBlankLine(std::string_view("\0", 1)));
}

}  // namespace
}  // namespace quelbex

namespace quelbex {
namespace {

struct LoopRun {
    std::string bytes;
    PointConversion last;
    ConversionSummary summary;
};

// Runs one conversion from memory to memory through two temporary files and returns all that the
// two output modes must agree on.
LoopRun RunLoop(const std::string& input, bool flushEveryLine, bool waypoint) {
    std::FILE* in = std::tmpfile();
    std::FILE* out = std::tmpfile();
    std::fwrite(input.data(), 1, input.size(), in);
    std::rewind(in);
    LoopRun run;
    {
        // The inner block ends the life of both wrappers before the files under them are read back
        // and closed.
        TextInput text(in);
        ResultOutput output(out, flushEveryLine);
        OutputOptions options;
        options.GeographicColumns = true;
        options.WgsColumns = true;
        run.summary = waypoint ? ConvertWaypointPlusFile(text, output, options, run.last)
                               : ConvertAsciiFile(text, output, options, run.last);
        // Without flushing every line, the last results may still be in the buffer and would be
        // missing from the bytes read back.
        output.Flush();
    }
    std::rewind(out);
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, out)) > 0;) {
        run.bytes.append(buffer, n);
    }
    std::fclose(in);
    std::fclose(out);
    return run;
}

// Buffered output converts records two at a time; it must give the very same bytes, record state
// and summary as the line-by-line output, for odd and even record counts and around skipped
// lines.
TEST(ConversionLoops, PairedAndSingleConversionGiveTheSameResult) {
    // The inputs hold 0, 1, 2, 3 and 5 records. The fourth has a bad line and a blank one between
    // its records, so partners of a pair need not be neighbours; the last ends without a line
    // break.
    const std::string ascii[] = {
        "",
        "1, 14.5, 50.1\n",
        "1, 14.5, 50.1\n2, 15.25, 49.75, rest\n",
        "1, 14.5, 50.1\nbad line\n2, 15.25, 49.75\n\n3, 16, 49\n",
        "a, 12.1, 48.6\nb, 18.9, 51.05\nc, 13, 50\nd, 17.5, 49.2\ne, 14, 50.5",
    };
    for (const std::string& input : ascii) {
        const LoopRun single = RunLoop(input, true, false);
        const LoopRun paired = RunLoop(input, false, false);
        EXPECT_EQ(paired.bytes, single.bytes) << input;
        // Compares the whole record as raw bytes, so state that no output column shows has to
        // match too.
        EXPECT_EQ(std::memcmp(&paired.last, &single.last, sizeof single.last), 0) << input;
        EXPECT_EQ(paired.summary.RecordsWritten, single.summary.RecordsWritten);
        EXPECT_EQ(paired.summary.FirstSkipped, single.summary.FirstSkipped);
    }
    // Three records: one pair and one left over.
    const std::string waypoint = "14.5,50.1,P1,x\n15,49,P2,y\n16,48.9,P3,z\n";
    EXPECT_EQ(RunLoop(waypoint, false, true).bytes, RunLoop(waypoint, true, true).bytes);
}

}  // namespace
}  // namespace quelbex
