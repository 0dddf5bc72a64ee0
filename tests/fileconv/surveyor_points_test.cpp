/*
 * Checks the surveyors' point list in both directions: lines of number, Y, X and a free rest are
 * parsed, and results are written as aligned columns. The parser keeps the two numbers in the
 * order written, while the record source opened from the layout's row puts them in their places
 * and reports bad pairs. Writer tests go through a temporary file and compare exact bytes, then
 * feed the line without its CR LF back to the parser. That ties the two halves together: what the
 * writer does to ids and heights has to suit what the reader splits on.
 */
#include "fileconv/surveyor_points.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <sstream>
#include <string>

#include "fileconv/layouts.h"
#include "fileconv/line_records.h"
#include "fileconv/text_input.h"
#include "transform/point_conversion.h"

namespace quelbex {
namespace {

// One accepted line with the parts expected from it. Here y is the first number written and x the
// second, whatever their size.
struct ListLine {
    const char* line;
    const char* id;
    double y, x;  // as written
    const char* rest;
};

// The rows cover runs of spaces, tabs, a decimal comma, minus signs, spaces before the id, and the
// two numbers in swapped order.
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
        ASSERT_TRUE(r);
        EXPECT_EQ(r->Id, c.id);
        EXPECT_EQ(r->X, c.y);  // the numbers stay in the order written
        EXPECT_EQ(r->Y, c.x);
        // The rest begins right after the second number, with its separators still in front: "
        // 250.31  ZB kostel" keeps both leading spaces.
        EXPECT_EQ(r->Rest, c.rest);
    }
}

TEST(SurveyorPointsLayout, RefusesLinesOfAnotherForm) {
    // In turn: a title line, a missing second number, a missing pair, a point and a comma in one
    // number (twice), a unit stuck to a number, and commas used as separators.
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
    // The source has put the pair in its place: the parser alone would give X = 738666.78 for this
    // line, the first number written.
    EXPECT_EQ(r.X, 1001120.17);
    EXPECT_EQ(r.Y, 738666.78);
    // A bad line does not end the reading. The next calls go on to the third line and then to the
    // end.
    EXPECT_EQ(records->Next(r), RecordStatus::Bad);
    EXPECT_EQ(r.Error, SjtskPairError::MixedSigns);
    EXPECT_EQ(records->Next(r), RecordStatus::Bad);
    EXPECT_EQ(r.Error, SjtskPairError::OutsideArea);
    EXPECT_EQ(records->Next(r), RecordStatus::End);
}

// Returns the bytes of one written line. A given height also switches the height column on;
// without one the column is left out.
std::string Written(std::string_view id, std::string_view rest, bool thirdQuadrant = false,
                    std::optional<double> heightBpv = std::nullopt) {
    std::FILE* file = std::tmpfile();
    {
        ResultOutput out(file, false);
        PointConversion c;
        c.KrovakX = 1001120.1679404435;
        c.KrovakY = 738666.7817861433;
        OutputOptions options;
        options.ThirdQuadrant = thirdQuadrant;
        options.Heights = heightBpv.has_value();
        c.HeightBpv = heightBpv.value_or(0);
        WriteSurveyorPointsLine(out, id, rest, c, options);
        // The output buffers, so the line has to be flushed to the file before the file is rewound
        // and read.
        out.Flush();
    }
    std::rewind(file);
    std::string bytes;
    // An int, so that EOF stays distinct from a byte of 0xFF.
    for (int c; (c = std::fgetc(file)) != EOF;) {
        bytes += static_cast<char>(c);
    }
    std::fclose(file);
    return bytes;
}

TEST(SurveyorPointsLayout, WritesAlignedColumnsThatReadBack) {
    EXPECT_EQ(Written("4001", ""), "4001        738666.78  1001120.17\r\n");
    EXPECT_EQ(Written("4001", ", 250.31 ZB"), "4001        738666.78  1001120.17 250.31 ZB\r\n");
    // Numbers end at the same character with or without a sign: "4001", eight spaces and nine
    // characters end at 21, as do seven spaces and ten characters. Only the first comma of the
    // rest is dropped.
    EXPECT_EQ(Written("4001", ",,x", true), "4001       -738666.78 -1001120.17 ,x\r\n");
    // Outer spaces are trimmed and inner ones become underscores, because the reader ends the id
    // at the first space. An id longer than its column pushes the numbers to the right.
    EXPECT_EQ(Written(" Kostel sv. Jiří ", ""), "Kostel_sv._Jiří  738666.78  1001120.17\r\n");
    // With no id at all the reader would take the first number for it, so a dash holds the place.
    EXPECT_EQ(Written("", ""), "-           738666.78  1001120.17\r\n");
    // Padding counts characters, not bytes: these four letters take seven bytes in UTF-8 and still
    // get eight spaces.
    EXPECT_EQ(Written("Žďár", ""), "Žďár        738666.78  1001120.17\r\n");
    for (const std::string& text :
         {Written("Kostel sv. Jiří", "250.3 ZB"), Written("4001", ", 250.3", true)}) {
        // the record views the line: it must outlive it
        const std::string line = text.substr(0, text.size() - 2);
        const std::optional<SjtskRecord> r = ParseSurveyorPointsLine(line);
        ASSERT_TRUE(r) << text;
        // The second text is written with minus signs, so only the sizes are compared.
        EXPECT_EQ(std::abs(r->X), 738666.78);
        EXPECT_EQ(std::abs(r->Y), 1001120.17);
        EXPECT_EQ(r->Rest,
                  " 250.3" + std::string(text.find("ZB") != std::string::npos ? " ZB" : ""));
    }
}

// With heights H follows X as the list's Z, two decimals in a column of 8; the rest (with the
// input's h) after it. Reading back takes Z as the height.
TEST(SurveyorPointsLayout, WritesTheHeightAsZ) {
    const struct {
        double height;
        const char* rest;
        bool thirdQuadrant;
        const char* line;
    } cases[] = {
        {1559.3751295, ", 1603, ZB", false,
         "4001        738666.78  1001120.17  1559.38 1603, ZB\r\n"},
        {250.3, "", false, "4001        738666.78  1001120.17   250.30\r\n"},
        {-12.5, "x", true, "4001       -738666.78 -1001120.17   -12.50 x\r\n"},
        {12345.678, "", false, "4001        738666.78  1001120.17 12345.68\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const std::string text = Written("4001", c.rest, c.thirdQuadrant, c.height);
        EXPECT_EQ(text, c.line);
        const std::string line = text.substr(0, text.size() - 2);
        const std::optional<SjtskRecord> r = ParseSurveyorPointsLine(line);
        ASSERT_TRUE(r);
        // The rest of the first case reads " 1559.38 1603, ZB", and the height has to be the first
        // number in it, not the input's 1603.
        const std::optional<double> z = ReadSurveyorHeight(r->Rest);
        ASSERT_TRUE(z);
        // Two decimals move a value by at most half a hundredth: 1559.3751295 is written as
        // 1559.38, which is 0.0049 away.
        EXPECT_NEAR(*z, c.height, 0.005);
    }
}

}  // namespace
}  // namespace quelbex
