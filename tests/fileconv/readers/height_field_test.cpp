// Heights in point files: the first field of a record's rest, and the record source that turns a
// record without one into a bad line; the file command's refusals of heights it cannot take.
#include "fileconv/readers/height_field.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <sstream>
#include <string>

#include "fileconv/file_command.h"
#include "fileconv/layouts.h"
#include "fileconv/readers/ascii_layout.h"
#include "fileconv/readers/line_records.h"
#include "fileconv/readers/text_input.h"
#include "tests/fileconv/test_support.h"

namespace quelbex {
namespace {

struct HeightCase {
    const char* rest;
    std::optional<double> height;
};

TEST(ReadLineHeight, TakesTheFirstFieldOfTheRest) {
    const HeightCase cases[] = {
        {", 240.5", 240.5},    // ASCII: the rest starts with the comma
        {",240,vrchol", 240},  //
        {" , -12.25 , x, y", -12.25},
        {"1603", 1603},             // Waypoint+: the rest after its comma
        {"1e3, x", 1000},           //
        {"", std::nullopt},         // no field
        {", , 240", std::nullopt},  // an empty first field
        {", 240 m", std::nullopt},  // a unit: not a number of metres
        {", 240x", std::nullopt},
        {", vrchol", std::nullopt},
        {", 1e999", std::nullopt},  // not finite
    };
    for (const HeightCase& c : cases) {
        EXPECT_EQ(ReadLineHeight(c.rest), c.height) << "\"" << c.rest << "\"";
    }
}

TEST(ReadCsvHeight, TakesTheFirstSpreadsheetFieldWithEitherDecimalSymbol) {
    const HeightCase cases[] = {
        {"240,5;pozn.", 240.5},    {"240.5\tpozn.", 240.5}, {" 240 ", 240},
        {"", std::nullopt},        {";240", std::nullopt},  {"240 m;x", std::nullopt},
        {"\"240\"", std::nullopt},
    };
    for (const HeightCase& c : cases) {
        EXPECT_EQ(ReadCsvHeight(c.rest), c.height) << "\"" << c.rest << "\"";
    }
}

TEST(HeightRecords, MakeARecordWithoutAHeightABadLineAndKeepTheRest) {
    std::istringstream text("a, 15, 50, 100, x\nb, 15, 50\nc, 15, 50, ?\nd, 15, 50, -3\n");
    TextInput input(text);
    LineRecords lines(input, ParseAsciiLine);
    HeightRecords<PointRecord> records(lines, ReadLineHeight);
    PointRecord r;
    ASSERT_EQ(records.Next(r), RecordStatus::Record);
    EXPECT_EQ(r.Height, 100.0);
    EXPECT_EQ(r.Rest, ", 100, x");  // written out whole
    EXPECT_EQ(records.Next(r), RecordStatus::Bad);
    EXPECT_EQ(r.Line, 2u);
    EXPECT_EQ(records.Next(r), RecordStatus::Bad);
    EXPECT_EQ(r.Line, 3u);
    ASSERT_EQ(records.Next(r), RecordStatus::Record);
    EXPECT_EQ(r.Height, -3.0);
    EXPECT_EQ(records.Next(r), RecordStatus::End);
    EXPECT_EQ(records.LinesRead(), 4u);
}

TEST(HeightsLayouts, EveryLayoutButGpxReadsHeights) {
    for (const LayoutRow& row : Layouts()) {
        EXPECT_EQ(row.ReadHeight == nullptr, row.Value == InputLayout::Gpx) << row.Name;
    }
}

// The window and the command line check first; the command refuses all the same, before it
// touches a file.
TEST(HeightsFileCommand, RefusesThePublishedMethodAndGpxInputBeforeAnyFile) {
    testing::ScratchDir dir;
    const struct {
        ConversionMethod method;
        InputLayout layout;
        Direction direction;
        const char* message;
    } calls[] = {
        {ConversionMethod::Published, InputLayout::Ascii, Direction::Forward, kHeightsNeedCuzk},
        {ConversionMethod::Published, InputLayout::None, Direction::Inverse, kHeightsNeedCuzk},
        {ConversionMethod::Cuzk, InputLayout::Gpx, Direction::Forward, kNoHeightsFromGpx},
    };
    for (const auto& call : calls) {
        FileConversionRequest request;
        request.InputName = dir / "in.txt";
        request.OutputName = dir / "out.txt";
        request.Method = call.method;
        request.Layout = call.layout;
        request.Direction = call.direction;
        request.Heights = true;
        testing::WriteBytes(request.InputName, "1, 15, 50, 100\r\n");
        testing::ScriptedHost host;
        PointConversion record;
        EXPECT_EQ(RunFileConversion(request, record, host), FileConversionOutcome::NoHeights);
        ASSERT_EQ(host.Messages.size(), 1u);
        EXPECT_EQ(host.Messages[0], call.message);
        EXPECT_FALSE(std::filesystem::exists(testing::PathOf(request.OutputName)));
    }
}

}  // namespace
}  // namespace quelbex
