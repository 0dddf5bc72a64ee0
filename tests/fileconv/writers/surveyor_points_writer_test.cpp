/*
 * Compares lines of a points list, byte for byte, with literal strings and then reads the same
 * lines back. Each case goes through Written, which sends one fixed pair of coordinates to an
 * anonymous file and returns the bytes, so the cases differ in name, rest, sign and height alone.
 * The reading side's parser then gets the line without its CR LF, which holds writer and reader to
 * one layout.
 */
#include "fileconv/writers/surveyor_points_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include "fileconv/readers/surveyor_points_layout.h"
#include "tests/fileconv/test_support.h"
#include "transform/point_conversion.h"

namespace quelbex {
namespace {

std::string Written(std::string_view id, std::string_view rest, bool thirdQuadrant = false,
                    std::optional<double> heightBpv = std::nullopt) {
    std::FILE* file = quelbex::testing::AnonymousFile();
    {
        // The inner block ends the life of `out` before the file is rewound and closed, so its
        // destructor runs while the FILE is still open.
        ResultOutput out(file, false);
        PointConversion c;
        c.KrovakX = 1001120.1679404435;
        c.KrovakY = 738666.7817861433;
        OutputOptions options;
        options.ThirdQuadrant = thirdQuadrant;
        options.Heights = heightBpv.has_value();
        c.HeightBpv = heightBpv.value_or(0);
        WriteSurveyorPointsLine(out, id, rest, c, options);
        out.Flush();
    }
    std::rewind(file);
    std::string bytes;
    // An int keeps EOF apart from the byte 0xFF; a char could end the loop early.
    for (int c; (c = std::fgetc(file)) != EOF;) {
        bytes += static_cast<char>(c);
    }
    std::fclose(file);
    return bytes;
}

TEST(SurveyorPointsLayout, WritesAlignedColumnsThatReadBack) {
    EXPECT_EQ(Written("4001", ""), "4001        738666.78  1001120.17\r\n");
    EXPECT_EQ(Written("4001", ", 250.31 ZB"), "4001        738666.78  1001120.17 250.31 ZB\r\n");
    // One leading comma of the rest gives way to a blank, so ",,x" ends as " ,x".
    EXPECT_EQ(Written("4001", ",,x", true), "4001       -738666.78 -1001120.17 ,x\r\n");
    // Blanks at the ends go, those inside become underscores, and a name longer than its 10
    // columns pushes the numbers right instead of being cut.
    EXPECT_EQ(Written(" Kostel sv. Jiří ", ""), "Kostel_sv._Jiří  738666.78  1001120.17\r\n");
    EXPECT_EQ(Written("", ""), "-           738666.78  1001120.17\r\n");
    // Four letters in seven UTF-8 bytes get the same eight blanks as 4001: the width counts
    // characters.
    EXPECT_EQ(Written("Žďár", ""), "Žďár        738666.78  1001120.17\r\n");
    for (const std::string& text :
         {Written("Kostel sv. Jiří", "250.3 ZB"), Written("4001", ", 250.3", true)}) {
        // the record views the line: it must outlive it
        const std::string line = text.substr(0, text.size() - 2);
        const std::optional<SjtskRecord> r = ParseSurveyorPointsLine(line);
        ASSERT_TRUE(r) << text;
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
        // no minus on a zero
        {-0.004, "", false, "4001        738666.78  1001120.17     0.00\r\n"},
        {-0.006, "", false, "4001        738666.78  1001120.17    -0.01\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const std::string text = Written("4001", c.rest, c.thirdQuadrant, c.height);
        EXPECT_EQ(text, c.line);
        const std::string line = text.substr(0, text.size() - 2);
        const std::optional<SjtskRecord> r = ParseSurveyorPointsLine(line);
        ASSERT_TRUE(r);
        const std::optional<double> z = ReadSurveyorHeight(r->Rest);
        ASSERT_TRUE(z);
        // Rounding to two decimals moves a height by at most 0.005: 1559.3751295 comes back as
        // 1559.38, about 0.0049 away.
        EXPECT_NEAR(*z, c.height, 0.005);
    }
}

}  // namespace
}  // namespace quelbex
