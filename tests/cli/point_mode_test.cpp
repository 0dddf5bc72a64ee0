/*
 * Tests the `point` command by calling RunPointMode in process and checking its status, output and
 * error text. A point given as operands prints one line of name and value for each result; with
 * `-`, points are read from the input stream and each gives one tab-separated row. Status 1 stands
 * for lines that were reported and skipped, 2 for a call or an input refused as a whole. Expected
 * values come from literals, from ConvertPoint itself, from the file command's fixture tables and
 * from the ČÚZK vectors, which ties the command to the rest of the program.
 */
#include "cli/point_mode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fileconv/conversion_loop.h"
#include "fileconv/file_command.h"
#include "tests/fileconv/fixture_table.h"
#include "tests/fileconv/test_support.h"
#include "tests/transform/cuzk_vectors.h"
#include "transform/angle.h"
#include "transform/conversion_method.h"
#include "transform/point_conversion.h"
#include "transform/result_fields.h"

namespace quelbex {
namespace {

using testing::Split;

struct PointRun {
    int status;
    std::string out;
    std::string err;
};

// `input` matters only to calls with the operand `-`; the others leave it empty.
PointRun RunPoint(const std::vector<std::string>& args, const std::string& input = "") {
    std::istringstream in(input);
    std::ostringstream out, err;
    const int status = RunPointMode(args, in, out, err);
    return {status, out.str(), err.str()};
}

TEST(PointMode, PrintsTheTenValuesOfTheDefaultPointByName) {
    const PointRun run = RunPoint({"50.465671925", "14.3986261361111"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::vector<std::string> lines = Split(run.out, '\n');
    // The order is part of the check, and other tests here rely on it: KrovakX is at index 8 and
    // KrovakY at index 9.
    const std::pair<const char*, double> expected[] = {
        {"WgsX", 3940268.3975},       {"WgsY", 1011588.2631},       {"WgsZ", 4895922.7520},
        {"BesselX", 3939671.8858},    {"BesselY", 1011517.1245},    {"BesselZ", 4895448.3647},
        {"LatBessel", 50.4664986596}, {"LonBessel", 14.3997449967}, {"KrovakX", 1001120.1679},
        {"KrovakY", 738666.7818}};
    ASSERT_EQ(lines.size(), std::size(expected));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::vector<std::string> cells = Split(lines[i], '\t');
        ASSERT_EQ(cells.size(), 2u) << lines[i];
        EXPECT_EQ(cells[0], expected[i].first);
        // Entries 6 and 7 are angles in degrees, where 1e-9 is about 0.1 mm on the ground; the
        // others are metres, held to a millimetre.
        const double tolerance = i == 6 || i == 7 ? 1e-9 : 1e-3;
        EXPECT_NEAR(std::stod(cells[1]), expected[i].second, tolerance) << lines[i];
    }
}

TEST(PointMode, EveryValueReadsBackAsExactlyTheComputedDouble) {
    PointConversion c;
    // ConvertPoint takes radians, latitude first.
    ConvertPoint(c, DegreesToRadians(49), DegreesToRadians(17));
    std::vector<double> computed;
    for (const ResultField& field : kResultFields) {
        const double value = c.*field.Member;
        // Angles are computed in radians but printed in degrees. The expected value goes through
        // the same conversion, because the comparison below allows no difference at all.
        computed.push_back(field.Unit == ResultUnit::Radian
                               ? static_cast<double>(RadiansToDegrees(value))
                               : value);
    }
    // A row from `-` has values without names, in the order of kResultFields.
    const std::vector<std::string> cells = Split(RunPoint({"-"}, "49 17\n").out, '\t');
    ASSERT_EQ(cells.size(), computed.size());
    for (std::size_t i = 0; i < cells.size(); ++i) {
        double value = 0;
        const std::string& text = cells[i];
        // Splitting at tabs leaves the line end on the last cell, so one character is taken off
        // there.
        const auto end = text.data() + text.size() - (i + 1 == cells.size() ? 1 : 0);
        // from_chars has to stop exactly at the end; a stray character after the number would stop
        // it earlier.
        ASSERT_EQ(std::from_chars(text.data(), end, value).ptr, end) << text;
        EXPECT_EQ(value, computed[i]) << text;
        // Seventeen significant digits are enough to give back any double. The values at this
        // point are positive, so no sign adds to the length.
        EXPECT_LE(end - text.data(), 18) << text;  // at most 17 digits and the point
    }
}

TEST(PointMode, StandardInputGivesOneTabSeparatedLinePerPoint) {
    // Four input lines give three rows: the empty one is passed over without a report. The others
    // separate the pair by a blank, by a comma, and by a comma with blanks and a tab around it,
    // and one ends in CR LF.
    const PointRun run = RunPoint({"-"}, "50 15\n\n49,17\r\n  49.5 ,\t16  \n");
    EXPECT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> lines = Split(run.out, '\n');
    ASSERT_EQ(lines.size(), 3u);
    for (const std::string& line : lines) {
        EXPECT_EQ(Split(line, '\t').size(), 10u) << line;
    }
    // A tab separates as a blank does, and the last line needs no line end.
    EXPECT_EQ(lines[0], Split(RunPoint({"-"}, "50\t15").out, '\n')[0]);
}

TEST(PointMode, BadLinesAreReportedByNumberAndSkipped) {
    const PointRun run =
        RunPoint({"-"}, "50 15\nlat lon\n50,5 14,3\n\n49 17\n95 15\n50 15 3\n50.1N 14.2S\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(Split(run.out, '\n').size(), 3u);  // the decimal comma of line 3 is read
    // each line says why the reader of notations refused it
    EXPECT_EQ(run.err,
              "quelbex-convert point: řádek 2 není bod „ŠÍŘKA DÉLKA“ ve stupních WGS84 (neznámý "
              "znak „l“), vynechán: lat lon\n"
              "quelbex-convert point: řádek 6 není bod „ŠÍŘKA DÉLKA“ ve stupních WGS84 "
              "(zeměpisná šířka leží mimo rozsah -90° až 90°), vynechán: 95 15\n"
              "quelbex-convert point: řádek 7 není bod „ŠÍŘKA DÉLKA“ ve stupních WGS84 (čísla "
              "nelze bez značek ° ' \" rozdělit na dvě souřadnice), vynechán: 50 15 3\n"
              "quelbex-convert point: řádek 8 není bod „ŠÍŘKA DÉLKA“ ve stupních WGS84 (obě "
              "souřadnice jsou zeměpisné šířky (N/S)), vynechán: 50.1N 14.2S\n");
}

// The examples of the notations people paste: each gives the default point, as one operand, as
// several, and as a line of standard input.
const char* const kPastedPoints[] = {
    "50.465671925, 14.3986261361111",
    "50,465671925 14,3986261361111",
    "N 50° 27.940 E 014° 23.918",
    "N50 27.9403 E14 23.9176",
    "50°27'56.419\"N 14°23'55.054\"E",
    "50°27′56,419″ s. š., 14°23′55,054″ v. d.",
    "14.3986261E, 50.4656719N",
    // UTM and MGRS: cct +proj=utm +zone=33 +ellps=WGS84 gives 457319.167847 5590581.075804
    "33U 457319.168 5590581.076",
    "33U VR 57319 90581",
};

// KrovakX and KrovakY of a run's output.
std::pair<double, double> Krovak(const std::string& out) {
    const std::vector<std::string> lines = Split(out, '\n');
    // ASSERT_EQ can't be used in a function that returns a value, so the size is checked here and
    // tested again below before indexing.
    EXPECT_EQ(lines.size(), 10u) << out;
    if (lines.size() != 10) {
        // Zeros are far from any expected Krovak pair, so the caller's comparison fails too.
        return {0, 0};
    }
    return {std::stod(Split(lines[8], '\t')[1]), std::stod(Split(lines[9], '\t')[1])};
}

TEST(PointMode, ReadsThePairInAnyNotationAsOneOperandOrSeveral) {
    // The reference is the command's own result for plain decimal degrees, so this test is about
    // reading, not about the accuracy of the conversion.
    const PointRun exact = RunPoint({"50.465671925", "14.3986261361111"});
    const auto [x, y] = Krovak(exact.out);
    for (const char* text : kPastedPoints) {
        SCOPED_TRACE(text);
        const PointRun one = RunPoint({text});
        ASSERT_EQ(one.status, 0) << one.err;
        // 1e-6 deg is at most 0.11 m; the geocaching form is written to 0.001' (1.9 m), MGRS to
        // the middle of a square metre (0.71 m)
        const std::string written(text);
        // The tolerance is chosen by a piece of the text that only one form contains: "27.940" for
        // the geocaching form, "VR" for MGRS. A new example that contains neither gets 0.12 m.
        const double metres = written.find("27.940") != std::string::npos ? 1.9
                              : written.find("VR") != std::string::npos   ? 0.71
                                                                          : 0.12;
        const auto [ox, oy] = Krovak(one.out);
        EXPECT_NEAR(ox, x, metres);
        EXPECT_NEAR(oy, y, metres);
        // the words of the text as operands of their own, and the text as a line
        EXPECT_EQ(RunPoint(Split(text, ' ')).out, one.out);
        // A row from `-` has no names, so it isn't compared with the operand form; one row and
        // status 0 show that the line was read as a point.
        const PointRun line = RunPoint({"-"}, std::string(text) + "\n");
        EXPECT_EQ(line.status, 0) << line.err;
        EXPECT_EQ(Split(line.out, '\n').size(), 1u);
    }
    // decimal degrees with the decimal comma are the very same doubles
    EXPECT_EQ(RunPoint({"50,465671925 14,3986261361111"}).out, exact.out);
    // With a comma in each operand there are four groups of digits, which must still come out as
    // two numbers.
    EXPECT_EQ(RunPoint({"50,465671925", "14,3986261361111"}).out, exact.out);
}

TEST(PointMode, WrongCallsExitWith2AndAUsageOnStandardError) {
    // These cover too few and too many numbers, commas that can't be told apart ("50,5,14"), words
    // and "inf", minutes of 60, two latitudes, a sign together with a letter, values just out of
    // range (91 and 181) and an empty operand.
    const std::vector<std::string> calls[] = {
        {},
        {"50"},
        {"50", "15", "1"},
        {"50,5,14"},
        {"abc", "14"},
        {"N 50° 60.000 E 014° 23.918"},
        {"50.1N", "14.2S"},
        {"-50.1N 14.2E"},
        {"91", "14"},
        {"50", "181"},
        {"inf", "14"},
        {"", "14"},
    };
    for (const auto& args : calls) {
        const PointRun run = RunPoint(args);
        EXPECT_EQ(run.status, 2);
        // A refused call prints no partial result.
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find("Použití"), std::string::npos);
    }
}

TEST(PointMode, AWrongCallSaysWhatWasWrong) {
    // The minutes are quoted as typed, "60.000", with their zeros.
    const PointRun run = RunPoint({"N 50° 60.000 E 014° 23.918"});
    EXPECT_EQ(run.err.rfind("quelbex-convert: minuty „60.000“ nejsou menší než 60\n", 0), 0u)
        << run.err;
}

TEST(PointMode, AcceptsSignsAndExponents) {
    // An operand that starts with a minus and a digit is a coordinate, not an option.
    EXPECT_EQ(RunPoint({"-33.5", "+151.25"}).status, 0);
    EXPECT_EQ(RunPoint({"5e1", "15"}).out, RunPoint({"50", "15"}).out);
}

}  // namespace
}  // namespace quelbex

namespace quelbex {
namespace {

// The line numbers that `point -` reported as no point.
std::vector<std::uint64_t> ReportedLines(const std::string& err) {
    std::vector<std::uint64_t> lines;
    // The blank belongs to the marker, so that the number starts right after it.
    const std::string marker = "řádek ";
    for (std::size_t at = err.find(marker); at != std::string::npos;
         at = err.find(marker, at + 1)) {
        // stoull stops at the first character that is no digit: "2 není bod" gives 2.
        lines.push_back(std::stoull(err.substr(at + marker.size())));
    }
    return lines;
}

// The search moves on by one byte after a match, so overlapping matches would count; the line ends
// counted here can't overlap.
std::size_t CountOf(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++n;
    }
    return n;
}

// Every input of the file command's fixture table, read by `point - --layout`: the same lines
// are points and the same lines are reported, as the table has it for the file command.
TEST(PointMode, AgreesWithTheFileCommandOnEveryLineOfTheFixtureTable) {
    for (const testing::FixtureRow& row :
         testing::LoadFixtureTable(testing::DataPath("cases.tsv"))) {
        if (testing::HasWord(row, testing::kHeightsWord)) {
            continue;  // a bad height is a bad line only to the file command, which reads heights
        }
        SCOPED_TRACE(row.Input + " as " + row.Layout);
        // Binary mode keeps CR LF and Ctrl-Z as they are in the file; text mode on Windows would
        // change them before the reader sees them.
        std::ifstream input(testing::DataPath(row.Input), std::ios::binary);
        std::ostringstream out, err;
        const int status = RunPointMode({"-", "--layout", row.Layout}, input, out, err);

        const std::vector<std::uint64_t> reported = ReportedLines(err.str());
        // The file command's message lists at most kKeptLineNumbers line numbers, while `point`
        // reports every bad line. The list is cut to that length so that both can be compared as
        // the same sentence; the full count is passed separately.
        std::vector<std::uint64_t> shown(
            reported.begin(),
            reported.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(
                                   reported.size(), ConversionSummary::kKeptLineNumbers)));
        // "-" in the Skipped column means that no line of this input is bad.
        if (row.Skipped == "-") {
            EXPECT_TRUE(reported.empty()) << err.str();
            EXPECT_EQ(status, 0);
        } else {
            EXPECT_EQ(SkippedLinesMessage(shown, reported.size()),
                      "Řádky s chybným formátem nebyly převedeny: " + row.Skipped);
            EXPECT_EQ(status, 1);
        }
        const std::string expected = testing::ReadBytes(testing::DataPath(row.Expected));
        // The file command's result may begin with a header line, which is no point and has no
        // counterpart in the output of `point`.
        const bool header = testing::OptionsFromWords(row.Options).HeaderLine;
        // Only the number of rows is compared, not their values. Result files end lines with CR LF
        // and `point` with LF: four CR LF with a header stand for three points.
        EXPECT_EQ(CountOf(out.str(), "\n"), CountOf(expected, "\r\n") - (header ? 1 : 0));
    }
}

// The inputs that the file command refuses as a whole are refused here too, after the points
// before the fault.
TEST(PointMode, RefusesWhatTheFileCommandRefuses) {
    for (const testing::RefusedRow& row :
         testing::LoadRefusedTable(testing::DataPath("refused.tsv"))) {
        SCOPED_TRACE(row.Input);
        std::ifstream input(testing::DataPath(row.Input), std::ios::binary);
        std::ostringstream out, err;
        // The status is 2 even when points before the fault have been printed.
        EXPECT_EQ(RunPointMode({"-", "--layout", row.Layout}, input, out, err), 2);
        // Compared whole, so neither a usage text nor a report of a skipped line may stand beside
        // the message.
        EXPECT_EQ(err.str(), "quelbex-convert point: " + row.Message + "\n");
        const std::string expected = testing::ReadBytes(testing::DataPath(row.Expected));
        // The expected file holds the points before the fault, one per CR LF.
        EXPECT_EQ(CountOf(out.str(), "\n"), CountOf(expected, "\r\n"));
    }
}

TEST(PointMode, ReadsNumbersAndLinesByTheFilesRules) {
    // a lone CR ends a line, a number below the range of a double is 0, Ctrl-Z ends the data
    const PointRun run = RunPoint({"-"},
                                  "50 15\r49 17\r1e-400 14\n\x1a"
                                  "50 15\n");
    EXPECT_EQ(run.status, 0) << run.err;
    // Three rows from four points: the one after Ctrl-Z is not read.
    EXPECT_EQ(CountOf(run.out, "\n"), 3u);
    // The same rule holds for an operand: too small for a double is read as 0, not refused as out
    // of range.
    EXPECT_EQ(RunPoint({"1e-400", "14"}).status, 0);
    EXPECT_EQ(RunPoint({"-"}, "- 50 14\n").status, 0);  // a blank may follow the sign, as in files
}

TEST(PointMode, LayoutOptionReadsTheFileLayouts) {
    // The waypoint layout has the longitude first, so "15, 50, P1, x" is the point 50 15. The
    // second line doesn't fit that layout and is reported instead of being read as a plain pair.
    const PointRun run = RunPoint({"-", "--layout=waypoint"}, "15, 50, P1, x\n50 15\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, RunPoint({"-"}, "50 15\n").out);
    EXPECT_NE(run.err.find("řádek 2 "), std::string::npos) << run.err;
    // A layout describes lines of input, so it is refused beside a point given as operands; the
    // next call has a layout name that `point` doesn't take.
    EXPECT_EQ(RunPoint({"--layout", "ascii", "50", "15"}).status, 2);
    EXPECT_EQ(RunPoint({"-", "--layout", "kml"}).status, 2);
}

TEST(PointMode, HelpListsItsOptionsAndTheTenValues) {
    const PointRun run = RunPoint({"--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("--layout ascii|waypoint|gpx|csv"), std::string::npos);
    // The names come from kResultFields, so a field added there must appear in the help as well.
    for (const ResultField& field : kResultFields) {
        EXPECT_NE(run.out.find(field.Name), std::string::npos) << field.Name;
    }
}

// The ČÚZK method's reference points, the first as a single point and all of them from standard
// input: each within the vectors' tolerance, the uncovered ones refused by line number.
TEST(PointMode, CuzkMethodMeetsTheReferenceVectors) {
    const std::vector<testing::CuzkVector> vectors = testing::ReadCuzkVectors(QUELBEX_CUZK_VECTORS);
    // An empty list would make front() undefined.
    ASSERT_FALSE(vectors.empty());

    // The operands below are written out, so the first vector has to stay the point 50.465671925,
    // 14.3986261361111.
    const testing::CuzkVector& first = vectors.front();
    const PointRun single = RunPoint({"--method", "cuzk", "50.465671925", "14.3986261361111"});
    ASSERT_EQ(single.status, 0) << single.err;
    EXPECT_EQ(single.err, "");
    const std::vector<std::string> lines = Split(single.out, '\n');
    ASSERT_EQ(lines.size(), kResultFields.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The method changes the values but not the names or their order.
        EXPECT_EQ(Split(lines[i], '\t')[0], kResultFields[i].Name);
    }
    EXPECT_NEAR(std::stod(Split(lines[8], '\t')[1]), first.x, testing::kCuzkMetreTolerance);
    EXPECT_NEAR(std::stod(Split(lines[9], '\t')[1]), first.y, testing::kCuzkMetreTolerance);

    std::string input;
    for (const testing::CuzkVector& v : vectors) {
        char line[64];
        // %.17g writes a double so that reading it gives the same double. Two such numbers take at
        // most 24 characters each, so with the blank, the line end and the terminator 51 of the 64
        // bytes suffice.
        std::snprintf(line, sizeof line, "%.17g %.17g\n", v.lat, v.lon);
        input += line;
    }
    const PointRun stream = RunPoint({"-", "--method=cuzk"}, input);
    EXPECT_EQ(stream.status, 1);  // the uncovered points
    const std::vector<std::string> rows = Split(stream.out, '\n');
    std::size_t row = 0;
    for (std::size_t line = 1; line <= vectors.size(); ++line) {
        const testing::CuzkVector& v = vectors[line - 1];
        SCOPED_TRACE(v.place);
        const std::string refusal = "řádek " + std::to_string(line) + ": " +
                                    std::string(kOutsideTableMessage) + ", vynechán\n";
        // Checked both ways: an uncovered point must be reported, and a covered one must not be.
        EXPECT_EQ(stream.err.find(refusal) != std::string::npos, v.outside) << stream.err;
        if (v.outside) {
            continue;
        }
        ASSERT_LT(row, rows.size());
        const std::vector<std::string> cells = Split(rows[row++], '\t');
        ASSERT_EQ(cells.size(), kResultFields.size());
        EXPECT_NEAR(std::stod(cells[8]), v.x, testing::kCuzkMetreTolerance);
        EXPECT_NEAR(std::stod(cells[9]), v.y, testing::kCuzkMetreTolerance);
    }
    // No row may be left over once each covered point has taken its own.
    EXPECT_EQ(row, rows.size());
}

TEST(PointMode, CuzkMethodRefusesAPointInVienna) {
    const PointRun single = RunPoint({"--method", "cuzk", "48.2082", "16.3738"});
    EXPECT_EQ(single.status, 2);
    EXPECT_EQ(single.out, "");
    // Compared whole: the call itself was right, so no usage text follows the message.
    EXPECT_EQ(single.err, "quelbex-convert point: " + std::string(kOutsideTableMessage) + "\n");
    // The published method converts it, as it converts anything.
    EXPECT_EQ(RunPoint({"--method", "published", "48.2082", "16.3738"}).status, 0);

    // The same point as a line, longitude before latitude in the ascii layout, is only skipped, so
    // the status is 1 and not 2.
    const PointRun stream =
        RunPoint({"-", "--method", "cuzk", "--layout", "ascii"}, "W, 16.3738, 48.2082\n");
    EXPECT_EQ(stream.status, 1);
    EXPECT_EQ(stream.out, "");
    EXPECT_NE(stream.err.find("řádek 1: " + std::string(kOutsideTableMessage)), std::string::npos)
        << stream.err;
}

TEST(PointMode, MethodOptionDefaultsToThePublishedChainAndKnowsItsNames) {
    EXPECT_EQ(RunPoint({"--method", "published", "50", "15"}).out, RunPoint({"50", "15"}).out);
    EXPECT_EQ(RunPoint({"-", "--method=published"}, "50 15\n").out, RunPoint({"-"}, "50 15\n").out);
    // Shows that the option has an effect; if it were ignored, the two comparisons above would
    // still pass.
    EXPECT_NE(RunPoint({"--method", "cuzk", "50", "15"}).out, RunPoint({"50", "15"}).out);
    // Method names are case-sensitive. In the second call "50" is taken as the method's name, and
    // in the last the name is missing.
    for (const std::vector<std::string>& call :
         {std::vector<std::string>{"--method", "CUZK", "50", "15"},
          std::vector<std::string>{"--method", "50", "15"}, std::vector<std::string>{"--method"}}) {
        const PointRun run = RunPoint(call);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find("Použití"), std::string::npos) << run.err;
    }
    EXPECT_NE(RunPoint({"--help"}).out.find("--method published|cuzk"), std::string::npos);
}

}  // namespace
}  // namespace quelbex
