/*
 * Checks the point-list layout of the way back at two levels: single lines through the parser,
 * then a short stream through the record source that the layout's table row opens. The parser
 * splits a line into id, two numbers and rest, leaving the pair in written order. Which number is
 * X and whether the pair is acceptable shows in the source's records.
 */
#include "fileconv/readers/surveyor_points_layout.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>

#include "fileconv/layouts.h"
#include "fileconv/readers/line_records.h"
#include "fileconv/readers/text_input.h"

namespace quelbex {
namespace {

struct ListLine {
    const char* line;
    const char* id;
    double y, x;  // as written
    const char* rest;
};

// Blanks or tabs separate the fields, and the rest keeps its leading ones. A decimal comma is
// taken too: -568991,00 reads as -568991.
const ListLine kLines[] = {
    {"4001 738666.78 1001120.17", "4001", 738666.78, 1001120.17, ""},
    {"4001  738666.78  1001120.17  250.31  ZB kostel", "4001", 738666.78, 1001120.17,
     "  250.31  ZB kostel"},
    {"4002\t-568991,00\t-1050538,64\t301,5", "4002", -568991, -1050538.64, "\t301,5"},
    {"  A7 568991 1050538.64 ", "A7", 568991, 1050538.64, " "},
    {"4006 1001120.17 738666.78", "4006", 1001120.17, 738666.78, ""},
};

TEST(SurveyorPointsLayout, ReadsNumberYXAndKeepsTheRest) {
    for (const ListLine& c : kLines) {
        SCOPED_TRACE(c.line);
        const std::optional<SjtskRecord> r = ParseSurveyorPointsLine(c.line);
        // Ends the test before an empty optional is dereferenced; the rows after it then go
        // unchecked.
        ASSERT_TRUE(r);
        EXPECT_EQ(r->Id, c.id);
        EXPECT_EQ(r->X, c.y);  // the numbers stay in the order written
        EXPECT_EQ(r->Y, c.x);
        EXPECT_EQ(r->Rest, c.rest);
    }
}

// One number too few, a unit stuck to a number, both decimal symbols in one number (738666.78,5)
// or commas as separators each refuse the line.
TEST(SurveyorPointsLayout, RefusesLinesOfAnotherForm) {
    for (const char* line :
         {"číslo Y X Z kód", "4005 738666,78", "4005", "4005 738666.78,5 1001120.17",
          "4005 738.666,78 1001120.17", "4005 738666.78m 1001120.17", "1, 738666.78, 1001120.17"}) {
        EXPECT_FALSE(ParseSurveyorPointsLine(line)) << line;
    }
}

TEST(SurveyorPointsLayout, IsARowOfTheWayBacksLayouts) {
    const InverseLayoutRow* row = FindInverseLayout("points");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(FindInverseLayout(InverseLayout::SurveyorPoints), row);
    EXPECT_EQ(InverseLayouts()[0].Name, "ascii");
    EXPECT_EQ(FindInverseLayout("gpx"), nullptr);

    // mixed signs and pairs outside the area are bad lines, as in the ascii layout
    std::istringstream in("1 738666.78 1001120.17 Z\n2 738666.78 -1001120.17\n3 50.1 14.2\n");
    TextInput input(in);
    const std::unique_ptr<SjtskRecordSource> records = row->Open(input);
    SjtskRecord r;
    ASSERT_EQ(records->Next(r), RecordStatus::Record);
    // 738666.78 is written first yet lands in Y: the source orders the pair, which the parser does
    // not.
    EXPECT_EQ(r.X, 1001120.17);
    EXPECT_EQ(r.Y, 738666.78);
    EXPECT_EQ(records->Next(r), RecordStatus::Bad);
    EXPECT_EQ(r.Error, SjtskPairError::MixedSigns);
    EXPECT_EQ(records->Next(r), RecordStatus::Bad);
    // 50.1 and 14.2 share a sign, so it is their position that rules them out.
    EXPECT_EQ(r.Error, SjtskPairError::OutsideArea);
    EXPECT_EQ(records->Next(r), RecordStatus::End);
}

}  // namespace
}  // namespace quelbex
