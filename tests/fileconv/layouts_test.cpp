// Each layout's grammar with the coordinate check, one line at a time, and the layout table.
#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "fileconv/layouts.h"
#include "fileconv/readers/ascii_layout.h"
#include "fileconv/readers/line_records.h"
#include "fileconv/readers/waypoint_layout.h"
#include "tests/fileconv/test_support.h"

namespace quelbex {
namespace {

// The defaults let a rejected line be listed with just its name, text and false; ExpectRecord
// looks at the id, coordinates and rest for accepted lines alone.
struct LineCase {
    const char* name;
    const char* line;
    bool isRecord;
    const char* id = "";
    double longitude = 0;
    double latitude = 0;
    const char* rest = "";
};
// GoogleTest finds this by argument-dependent lookup, so a failing parameter is shown by its case
// name and not as a dump of its bytes. It has to stay in the struct's namespace for that.
void PrintTo(const LineCase& c, std::ostream* os) {
    *os << c.name;
}

void ExpectRecord(const std::optional<PointRecord>& r, const LineCase& c) {
    ASSERT_EQ(r.has_value(), c.isRecord) << c.line;
    // A line that is rightly refused passes the assertion above with no value, so the optional may
    // be read only inside this check.
    if (r) {
        EXPECT_EQ(r->Id, c.id);
        // There is no tolerance: reading "14.567" has to give the very double that the compiler
        // makes of the literal 14.567.
        EXPECT_EQ(r->Longitude, c.longitude);
        EXPECT_EQ(r->Latitude, c.latitude);
        EXPECT_EQ(r->Rest, c.rest);
    }
}

class AsciiLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(AsciiLines, ReadsOneRecordPerLine) {
    ExpectRecord(ReadRecordLine(ParseAsciiLine, GetParam().line), GetParam());
}

// The id runs to the first comma and keeps its blanks, while the rest starts right behind the
// latitude, its comma included, as in ", well". DecimalComma fails by range: with commas as
// separators, "1, 14,567, 50,345" has longitude 14 and latitude 567, beyond 90. The limits
// themselves, here -180 and 90, are accepted.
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
    ExpectRecord(ReadRecordLine(ParseWaypointPlusLine, GetParam().line), GetParam());
}

// The numbers come first here and the id lies between the second and third comma. That third comma
// belongs to neither text, so "P3,a,b" gives the rest "a,b". The comma behind the latitude is
// required even if nothing follows it: "14.5,50.1," is a record with an empty id, "14.5,50.1" is
// no record.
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

}  // namespace
}  // namespace quelbex

namespace quelbex {
namespace {

TEST(LayoutTable, EachRowIsFoundByNameAndValueAndReadsItsOwnLines) {
    // The samples describe one point in the form of each layout, so the same checks on the id and
    // line number serve the whole loop.
    const std::map<std::string_view, std::string> lines = {
        {"ascii", "P1, 14.5, 50.1"},
        {"waypoint", "14.5,50.1,P1,rest"},
        {"gpx", "<gpx><wpt lat=\"50.1\" lon=\"14.5\"><name>P1</name></wpt></gpx>"},
        {"csv", "P1;14,5;50,1"}};
    // Equal sizes, together with the lookups by name in the loop, mean that the table and the
    // samples hold the same names. A new layout therefore needs a sample here.
    ASSERT_EQ(Layouts().size(), lines.size());
    for (std::size_t i = 0; i < Layouts().size(); ++i) {
        const LayoutRow& row = Layouts()[i];
        // Addresses are compared, so two rows sharing a name or a value would fail: the lookup can
        // give back just one of them.
        EXPECT_EQ(FindLayout(row.Name), &row);
        EXPECT_EQ(FindLayout(row.Value), &row);
        EXPECT_EQ(static_cast<int>(row.Value), static_cast<int>(i));  // the window's list index
        ASSERT_TRUE(lines.contains(row.Name)) << row.Name;

        std::FILE* file = quelbex::testing::AnonymousFile();
        std::fputs(lines.at(row.Name).c_str(), file);
        // C requires a repositioning between writing to a stream and reading from it, and the
        // reader has to start at the first byte.
        std::rewind(file);
        TextInput input(file);
        PointRecord record;
        // The record's id views the source's storage: keep the source while it is looked at.
        const std::unique_ptr<RecordSource> records = row.Open(input);
        EXPECT_EQ(records->Next(record), RecordStatus::Record) << row.Name;
        EXPECT_EQ(record.Id, "P1");
        EXPECT_EQ(record.Line, 1u);
        std::fclose(file);
    }
    EXPECT_EQ(FindLayout("kml"), nullptr);
    EXPECT_EQ(FindLayout(InputLayout::None), nullptr);
}

TEST(LineRecords, PassOverBlankLinesAndReportOthersWithTheirText) {
    std::istringstream in("1, 14.5, 50.1\n\n  \nno record\r\n2, 14.5, 91\n");
    TextInput input(in);
    LineRecords records(input, ParseAsciiLine);
    PointRecord record;
    ASSERT_EQ(records.Next(record), RecordStatus::Record);
    EXPECT_EQ(record.Line, 1u);
    ASSERT_EQ(records.Next(record), RecordStatus::Bad);
    EXPECT_EQ(record.Line, 4u);
    // A bad line's text comes back in Rest, without the carriage return that stood before the
    // newline.
    EXPECT_EQ(record.Rest, "no record");
    ASSERT_EQ(records.Next(record), RecordStatus::Bad);  // latitude beyond 90
    EXPECT_EQ(record.Line, 5u);
    EXPECT_EQ(records.Next(record), RecordStatus::End);
    // Blank lines are in the count, and the newline at the very end does not open a sixth line.
    EXPECT_EQ(records.LinesRead(), 5u);
    EXPECT_FALSE(records.ReadFailed());
}

}  // namespace
}  // namespace quelbex
