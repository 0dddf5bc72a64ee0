#include "cli/point_mode.h"

#include <gtest/gtest.h>

#include <charconv>
#include <sstream>
#include <string>
#include <vector>

#include "transform/angle.h"
#include "transform/point_conversion.h"

namespace quelbex {
namespace {

struct PointRun {
    int status;
    std::string out;
    std::string err;
};

PointRun RunPoint(const std::vector<std::string>& args, const std::string& input = "") {
    std::istringstream in(input);
    std::ostringstream out, err;
    const int status = RunPointMode(args, in, out, err);
    return {status, out.str(), err.str()};
}

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream stream(text);
    while (std::getline(stream, part, separator)) {
        parts.push_back(part);
    }
    return parts;
}

TEST(PointMode, PrintsTheTenValuesOfTheDefaultPointByName) {
    const PointRun run = RunPoint({"50.465671925", "14.3986261361111"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::vector<std::string> lines = Split(run.out, '\n');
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
        const double tolerance = i == 6 || i == 7 ? 1e-9 : 1e-3;
        EXPECT_NEAR(std::stod(cells[1]), expected[i].second, tolerance) << lines[i];
    }
}

TEST(PointMode, EveryValueReadsBackAsExactlyTheComputedDouble) {
    PointConversion c;
    ConvertPoint(c, DegreesToRadians(49), DegreesToRadians(17));
    const double computed[] = {c.WgsX,
                               c.WgsY,
                               c.WgsZ,
                               c.BesselX,
                               c.BesselY,
                               c.BesselZ,
                               static_cast<double>(RadiansToDegrees(c.LatBessel)),
                               static_cast<double>(RadiansToDegrees(c.LonBessel)),
                               c.KrovakX,
                               c.KrovakY};
    const std::vector<std::string> cells = Split(RunPoint({"-"}, "49 17\n").out, '\t');
    ASSERT_EQ(cells.size(), std::size(computed));
    for (std::size_t i = 0; i < cells.size(); ++i) {
        double value = 0;
        const std::string& text = cells[i];
        const auto end = text.data() + text.size() - (i + 1 == cells.size() ? 1 : 0);
        ASSERT_EQ(std::from_chars(text.data(), end, value).ptr, end) << text;
        EXPECT_EQ(value, computed[i]) << text;
        EXPECT_LE(end - text.data(), 18) << text;  // at most 17 digits and the point
    }
}

TEST(PointMode, StandardInputGivesOneTabSeparatedLinePerPoint) {
    const PointRun run = RunPoint({"-"}, "50 15\n\n49,17\r\n  49.5 ,\t16  \n");
    EXPECT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> lines = Split(run.out, '\n');
    ASSERT_EQ(lines.size(), 3u);
    for (const std::string& line : lines) {
        EXPECT_EQ(Split(line, '\t').size(), 10u) << line;
    }
    EXPECT_EQ(lines[0], Split(RunPoint({"-"}, "50\t15").out, '\n')[0]);
}

TEST(PointMode, BadLinesAreReportedByNumberAndSkipped) {
    const PointRun run = RunPoint({"-"}, "50 15\nlat lon\n50,5 14,3\n\n49 17\n95 15\n50 15 3\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(Split(run.out, '\n').size(), 2u);
    for (const char* line : {"řádek 2 ", "řádek 3 ", "řádek 6 ", "řádek 7 "}) {
        EXPECT_NE(run.err.find(line), std::string::npos) << line << " in " << run.err;
    }
    EXPECT_EQ(run.err.find("řádek 4 "), std::string::npos);  // blank lines pass silently
}

TEST(PointMode, WrongCallsExitWith2AndAUsageOnStandardError) {
    const std::vector<std::string> calls[] = {
        {},           {"50"},        {"50", "15", "1"}, {"50,5", "14"}, {"abc", "14"},
        {"91", "14"}, {"50", "181"}, {"inf", "14"},     {"", "14"},
    };
    for (const auto& args : calls) {
        const PointRun run = RunPoint(args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find("Použití"), std::string::npos);
    }
}

TEST(PointMode, AcceptsSignsAndExponents) {
    EXPECT_EQ(RunPoint({"-33.5", "+151.25"}).status, 0);
    EXPECT_EQ(RunPoint({"5e1", "15"}).out, RunPoint({"50", "15"}).out);
}

}  // namespace
}  // namespace quelbex
