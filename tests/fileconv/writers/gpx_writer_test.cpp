/*
 * Checks the GPX 1.1 waypoint writer by exact bytes, by reading its output back with GpxReader,
 * and by validating it with xmllint where that is installed. The round trip and the schema check
 * share one set of sample points, chosen for awkward names and coordinates at the limits. A
 * separate table covers PutXmlText, which has to give well-formed XML whatever bytes it gets. The
 * writer only puts bytes into a ResultOutput, so each test flushes that before it looks at the
 * file or closes it.
 */
#include "fileconv/writers/gpx_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "fileconv/readers/gpx_reader.h"
#include "tests/fileconv/test_support.h"

namespace quelbex {
namespace {

using testing::DataPath;
using testing::ReadBytes;
using testing::ScratchDir;

// Runs `write` against a ResultOutput over a temporary file and returns the bytes.
template <typename Write>
std::string Written(Write write) {
    std::FILE* f = quelbex::testing::AnonymousFile();
    EXPECT_NE(f, nullptr);
    {
        // A buffer of 16 bytes is shorter than most of the written lines, so the tests also cover
        // text that spills over it.
        ResultOutput output(f, false, 16);
        write(output);
        EXPECT_TRUE(output.Flush());
    }
    std::rewind(f);
    std::string result;
    char buffer[4096];
    // fread returns 0 at the end of the file, which ends the loop; a shorter last piece is
    // appended with its real length.
    while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, f)) {
        result.append(buffer, n);
    }
    std::fclose(f);
    return result;
}

TEST(GpxWriter, WritesWaypointsOfGpx11) {
    const std::string bytes = Written([](ResultOutput& out) {
        GpxWriter gpx(out);
        gpx.Begin();
        // Longitude comes first in the call, while the element puts lat before lon.
        EXPECT_TRUE(gpx.WriteWaypoint("Sněžka", 15.7397, 50.7358, "ele=1603"));
        // At nine decimals -0.0000000001 rounds to zero, and it has to appear without a minus
        // sign. An empty name or description leaves its element out.
        EXPECT_TRUE(gpx.WriteWaypoint("", -0.0000000001, -12.25, ""));
        gpx.End();
    });
    EXPECT_EQ(
        bytes,
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
        "<gpx version=\"1.1\" creator=\"Quelbex\" xmlns=\"http://www.topografix.com/GPX/1/1\" "
        "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
        "xsi:schemaLocation=\"http://www.topografix.com/GPX/1/1 "
        "http://www.topografix.com/GPX/1/1/gpx.xsd\">\r\n"
        "  <wpt lat=\"50.735800000\" lon=\"15.739700000\">\r\n"
        "    <name>Sněžka</name>\r\n"
        "    <desc>ele=1603</desc>\r\n"
        "  </wpt>\r\n"
        "  <wpt lat=\"-12.250000000\" lon=\"0.000000000\">\r\n"
        "  </wpt>\r\n"
        "</gpx>\r\n");
}

// Begin and End are not called, so the bytes hold nothing but the waypoints that were accepted.
TEST(GpxWriter, LongitudeLimitsAndRefusedCoordinates) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::string bytes = Written([&](ResultOutput& out) {
        GpxWriter gpx(out);
        // the schema's longitude stops short of 180: the same meridian is written as -180
        EXPECT_TRUE(gpx.WriteWaypoint("", 180.0, 90.0, ""));
        // In range as given, but nine decimals round it to 180.000000000. The move to -180
        // therefore has to look at the rounded value.
        EXPECT_TRUE(gpx.WriteWaypoint("", 179.9999999996, -90.0, ""));
        EXPECT_TRUE(gpx.WriteWaypoint("", -180.0, 0.0, ""));
        // NaN, infinity and values just past the limits return false. The expected text holds
        // three waypoints, so a refused one must not leave even part of an element behind.
        for (auto [lon, lat] : {std::pair{nan, 0.0}, std::pair{0.0, nan}, std::pair{inf, 0.0},
                                std::pair{180.0000001, 0.0}, std::pair{0.0, -90.0000001}}) {
            EXPECT_FALSE(gpx.WriteWaypoint("x", lon, lat, "y")) << lon << " " << lat;
        }
    });
    EXPECT_EQ(bytes,
              "  <wpt lat=\"90.000000000\" lon=\"-180.000000000\">\r\n  </wpt>\r\n"
              "  <wpt lat=\"-90.000000000\" lon=\"-180.000000000\">\r\n  </wpt>\r\n"
              "  <wpt lat=\"0.000000000\" lon=\"-180.000000000\">\r\n  </wpt>\r\n");
}

// Raw input bytes and the exact text they have to become.
struct EscapeCase {
    std::string text;
    std::string escaped;
};
// Prints the escaped form, as the raw text may hold control characters or invalid UTF-8.
void PrintTo(const EscapeCase& c, std::ostream* os) {
    *os << c.escaped;
}

class XmlText : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(XmlText, IsEscapedAndAlwaysWellFormed) {
    const EscapeCase& c = GetParam();
    EXPECT_EQ(Written([&](ResultOutput& out) { PutXmlText(out, c.text); }), c.escaped);
}

// A literal CR would be read back as LF by an XML parser, so line breaks and tabs go out as
// character references. Characters XML 1.0 forbids become U+FFFD, while 0x7F is allowed and stays.
// The string with a NUL needs its length, 6, spelled out.
INSTANTIATE_TEST_SUITE_P(
    Texts, XmlText,
    ::testing::Values(
        EscapeCase{"Tom & Jerry <a> ]]> \"'", "Tom &amp; Jerry &lt;a&gt; ]]&gt; \"'"},
        EscapeCase{"a\tb\nc\rd", "a&#9;b&#10;c&#13;d"},
        EscapeCase{std::string("a\0b\x01\x1f\x7f", 6),
                   "a\xEF\xBF\xBD"
                   "b\xEF\xBF\xBD\xEF\xBF\xBD\x7f"},
        // valid UTF-8 of every length passes unchanged
        EscapeCase{"čŘ€𝄞\xF4\x8F\xBF\xBD", "čŘ€𝄞\xF4\x8F\xBF\xBD"},
        // Windows-1250 "š", a lone continuation byte, a cut sequence, an overlong form, a
        // surrogate, past U+10FFFF, U+FFFE: one replacement per byte not taken
        EscapeCase{"\x9a", "\xEF\xBF\xBD"}, EscapeCase{"\x80x", "\xEF\xBF\xBDx"},
        EscapeCase{"\xC4", "\xEF\xBF\xBD"}, EscapeCase{"\xE2\x82", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        EscapeCase{"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        EscapeCase{"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        EscapeCase{"\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        EscapeCase{"\xEF\xBF\xBE", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"}));

struct Waypoint {
    std::string Name;
    double Longitude, Latitude;
    std::string Description;
};

// Shared by the writing and the reading side, so a point added here is written, read back and
// checked against the schema.
const std::vector<Waypoint>& SampleWaypoints() {
    static const std::vector<Waypoint> points = {
        {"Praha, Staroměstské nám.", 14.420671234, 50.087451987, ", pozn."},
        {"<&>\"'", -0.5, 0.25, "a & b"},
        {"Tab\there", 179.123456789, -89.999999999, "ele=12.5 time=2024-01-01T00:00:00Z"},
        {"x", -180.0, 90.0, ""},
        {"Invalid \x9a byte", 16.6, 49.2, "\x01"},
    };
    return points;
}

// ASSERT macros need a function returning void, and a failed one leaves only this function, not
// the test that called it.
void WriteSample(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    {
        // The block ends the output's life before the file under it is closed.
        ResultOutput output(f, false);
        GpxWriter gpx(output);
        gpx.Begin();
        for (const Waypoint& w : SampleWaypoints()) {
            ASSERT_TRUE(gpx.WriteWaypoint(w.Name, w.Longitude, w.Latitude, w.Description));
        }
        gpx.End();
        ASSERT_TRUE(output.Flush());
    }
    std::fclose(f);
}

TEST(GpxWriter, WhatItWritesReadsBackAsTheSamePoints) {
    ScratchDir dir;
    const std::string path = dir / "body.gpx";
    WriteSample(path);

    std::FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    TextInput input(f);
    GpxReader reader(input);
    PointRecord p;
    for (const Waypoint& w : SampleWaypoints()) {
        ASSERT_EQ(reader.Next(p), RecordStatus::Record) << w.Name;
        // the reader makes a tab a space; an invalid byte came out as U+FFFD
        std::string name = w.Name;
        // Applies to the expected name what the round trip does to it: "Tab\there" comes back as
        // "Tab here".
        for (char& c : name) {
            c = c == '\t' ? ' ' : c;
        }
        // One invalid byte turns into the three bytes of U+FFFD, so the name grows by two.
        if (const std::size_t bad = name.find('\x9a'); bad != std::string::npos) {
            name.replace(bad, 1, "\xEF\xBF\xBD");
        }
        EXPECT_EQ(p.Id, name);
        const double lon = w.Longitude == 180.0 ? -180.0 : w.Longitude;
        // Nine decimals allow an error of half the last one, 5e-10 degrees.
        EXPECT_NEAR(p.Longitude, lon, 5e-10) << w.Name;
        EXPECT_NEAR(p.Latitude, w.Latitude, 5e-10) << w.Name;
    }
    EXPECT_EQ(reader.Next(p), RecordStatus::End);
    // Asked in addition to the end of the records, so that a fault in the file cannot pass for a
    // normal end.
    EXPECT_EQ(reader.Fault(), GpxFault::None) << reader.FaultMessage();
    std::fclose(f);
}

// xmllint (Debian libxml2-utils) against the waypoint part of the GPX 1.1 schema.
TEST(GpxWriter, WhatItWritesIsValidGpx11) {
    if (std::system("xmllint --version >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "xmllint is not installed";
    }
    ScratchDir dir;
    const std::string path = dir / "body.gpx";
    WriteSample(path);
    // Single quotes keep spaces in the paths from splitting the command. Error output goes to a
    // file in the scratch folder, so the schema errors can be shown if the check fails.
    const std::string command = "xmllint --noout --schema '" +
                                DataPath("gpx/gpx11_waypoints.xsd").string() + "' '" + path +
                                "' 2>'" + (dir / "xmllint.txt") + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << ReadBytes(dir / "xmllint.txt");
}

// Linux's /dev/full can be opened for writing, but each write to it fails as on a full disk.
TEST(GpxWriter, AFailedWriteIsDetected) {
    std::FILE* f = std::fopen("/dev/full", "wb");
    if (f == nullptr) {
        GTEST_SKIP() << "no /dev/full";
    }
    ResultOutput output(f, false, 16);
    GpxWriter gpx(output);
    gpx.Begin();
    gpx.WriteWaypoint("a", 14, 50, "");
    gpx.End();
    // Begin, WriteWaypoint and End are not asked about the failure; the output remembers it and
    // reports it here.
    EXPECT_FALSE(output.Flush());
    EXPECT_TRUE(output.Failed());
    std::fclose(f);
}

}  // namespace
}  // namespace quelbex
