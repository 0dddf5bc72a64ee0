#include "fileconv/readers/gpx_reader.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdio>
#include <memory>
#include <string>

#include "fileconv/platform_file.h"
#include "tests/fileconv/test_support.h"

namespace quelbex {
namespace {

using testing::DataPath;

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

File OpenData(const std::string& name) {
    return File(platform::OpenForReading(testing::Utf8Of(DataPath(name))));
}

// The text as a file to read (fmemopen is POSIX only).
std::FILE* TextFile(const std::string& text) {
    std::FILE* f = quelbex::testing::AnonymousFile();
    if (f != nullptr) {
        std::fwrite(text.data(), 1, text.size(), f);
        std::rewind(f);
    }
    return f;
}

std::string Shortest(double value) {
    char text[32];
    auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    return std::string(text, end);
}

const char* FaultName(GpxFault fault) {
    switch (fault) {
        case GpxFault::None:
            return "none";
        case GpxFault::NotXml:
            return "not-xml";
        case GpxFault::NotGpx:
            return "not-gpx";
        case GpxFault::BrokenXml:
            return "broken-xml";
        case GpxFault::Entities:
            return "entities";
        case GpxFault::UnknownEncoding:
            return "unknown-encoding";
        case GpxFault::ReadFailed:
            return "read-failed";
    }
    return "?";
}

// Everything the reader hands out, one line per step: "L<line> [id] lon lat [rest]" for a
// point, "L<line> bad" for a bad one, and "end <fault> <line>" last.
std::string Dump(GpxReader& reader) {
    std::string out;
    PointRecord p;
    for (;;) {
        const RecordStatus step = reader.Next(p);
        if (step == RecordStatus::End) {
            break;
        }
        // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) on "literal" + string.
        out.append("L").append(std::to_string(p.Line));
        if (step == RecordStatus::Bad) {
            out.append(" bad\n");
            continue;
        }
        out.append(" [").append(p.Id).append("] ").append(Shortest(p.Longitude));
        out.append(" ").append(Shortest(p.Latitude)).append(" [").append(p.Rest).append("]\n");
    }
    out += std::string("end ") + FaultName(reader.Fault()) + " " +
           std::to_string(reader.FaultLine()) + "\n";
    return out;
}

std::string DumpFile(const std::string& name, std::size_t chunkSize) {
    File file = OpenData("gpx/" + name);
    EXPECT_NE(file, nullptr) << name;
    if (!file) {
        return {};
    }
    TextInput input(file.get());
    GpxReader reader(input, chunkSize);
    return Dump(reader);
}

struct GpxCase {
    const char* file;
    const char* expected;
};
void PrintTo(const GpxCase& c, std::ostream* os) {
    *os << c.file;
}

class GpxFixtures : public ::testing::TestWithParam<GpxCase> {};

// The same steps whether the file comes in one piece or one byte at a time.
TEST_P(GpxFixtures, ReadsEveryPointInDocumentOrder) {
    const GpxCase& c = GetParam();
    for (std::size_t chunk : {std::size_t{64 * 1024}, std::size_t{1}, std::size_t{7}}) {
        EXPECT_EQ(DumpFile(c.file, chunk), c.expected) << c.file << ", chunks of " << chunk;
    }
}

constexpr const char* kUtf16Points =
    "L3 [Liberec – Ještěd] 15.05 50.75 [ele=1012]\n"
    "L4 [trk1-seg1-pt1] 15 50.7 []\n"
    "end none 0\n";

INSTANTIATE_TEST_SUITE_P(
    Files, GpxFixtures,
    ::testing::Values(
        GpxCase{"gpx11_mixed.gpx",
                // metadata and extensions, also foreign points in them, are not points
                "L6 [Staroměstské náměstí] 14.420671 50.087451 [ele=235.5 "
                "time=2024-05-01T09:15:00Z]\n"
                "L13 [Brno] 16.606837 49.19506 []\n"
                "L16 [Start] 14.5 50 []\n"
                "L17 [rte1-pt2] 14.6 50.1 [ele=300]\n"
                "L23 [trk1-seg1-pt1] 14.4 48.8 [ele=500.25 time=2024-05-01T10:00:00Z]\n"
                "L24 [trk1-seg1-pt2] 14.41 48.81 []\n"
                "L27 [trk1-seg2-pt1] -70.25 -33.5 [time=2024-05-01T10:05:00Z]\n"
                "L31 [trk2-seg1-pt1] 180 90 []\n"
                "L32 [wpt3] -180 -90 []\n"
                "end none 0\n"},
        GpxCase{"gpx10.gpx",
                "L4 [Sněžka] 15.75 50.5 [ele=1602]\n"
                "L12 [trk1-seg1-pt1] 15.74 50.51 [ele=1500 time=2003-02-01T12:01:00Z]\n"
                "L13 [trk1-seg1-pt2] 15.73 50.52 [ele=1450 time=2003-02-01T12:02:00Z]\n"
                "end none 0\n"},
        GpxCase{"gpx_no_namespace.gpx",
                "L3 [A] 14.2 50.2 []\n"
                "L3 [rte1-pt2] 14.3 50.3 []\n"
                "L4 [rte2-pt1] 14.4 50.4 []\n"
                "end none 0\n"},
        GpxCase{"gpx_names.gpx",
                "L3 [Hrad <Karlštejn> & okolí] 14 50 []\n"
                "L4 [Tom & Jerry <> \"' čč] 14 50 []\n"
                "L5 [Dva řádky   jména] 14 50 []\n"
                "L8 [wpt4] 14 50 []\n"
                "L9 [a,b;c] 14 50 [ele=12.5 time=2024-01-01T00:00:00Z]\n"
                "L11 [před & po] 14 50 []\n"
                "end none 0\n"},
        GpxCase{"gpx_bom.gpx", "L3 [Olomouc] 17.25 49.5 []\nend none 0\n"},
        GpxCase{"gpx_no_names.gpx",
                "L3 [wpt1] 14 50 []\n"
                "L4 [wpt2] 14.1 50.1 []\n"
                "L5 [rte1-pt1] 14.2 50.2 []\n"
                "L6 [rte2-pt1] 14.3 50.3 []\n"
                "L6 [rte2-pt2] 14.4 50.4 []\n"
                "L8 [trk1-seg1-pt1] 14.5 50.5 []\n"
                "L9 [trk1-seg2-pt1] 14.6 50.6 []\n"
                "L9 [trk1-seg2-pt2] 14.7 50.7 []\n"
                "L11 [trk2-seg1-pt1] 14.8 50.8 []\n"
                "L12 [wpt3] 14.9 50.9 []\n"
                "end none 0\n"},
        GpxCase{"gpx_bad_points.gpx",
                // missing, empty, not a number, decimal comma, out of range, overflow; a bad
                // point is placed by its start tag's line
                "L3 [dobrý 1] 14 50 []\n"
                "L4 bad\nL5 bad\nL6 bad\nL7 bad\nL8 bad\nL9 bad\nL10 bad\nL11 bad\n"
                "L13 [dobrý 2] 14.5 50.25 []\n"
                "L15 bad\n"
                "L16 [trk1-seg1-pt2] 15 49 []\n"
                "end none 0\n"},
        GpxCase{"gpx_utf16le_bom.gpx", kUtf16Points}, GpxCase{"gpx_utf16be_bom.gpx", kUtf16Points},
        GpxCase{"gpx_utf16le_no_bom.gpx", kUtf16Points},
        // the points before the break are handed out
        GpxCase{"gpx_truncated.gpx",
                "L4 [trk1-seg1-pt1] 14 50 []\nL5 [trk1-seg1-pt2] 14.1 50.1 []\n"
                "end broken-xml 6\n"},
        GpxCase{"gpx_not_xml.gpx", "end not-xml 1\n"}, GpxCase{"gpx_empty.gpx", "end not-xml 1\n"},
        GpxCase{"gpx_not_gpx.gpx", "end not-gpx 2\n"},
        // refused at the first declaration, long before any expansion
        GpxCase{"gpx_bomb.gpx", "end entities 3\n"},
        // secret.txt and secret.dtd beside them are never opened
        GpxCase{"gpx_external_entity.gpx", "end entities 3\n"},
        GpxCase{"gpx_external_dtd.gpx", "L4 [bod 1] 14 50 []\nend entities 5\n"}));

std::string ReadString(const std::string& text, std::size_t chunkSize = 64 * 1024) {
    std::FILE* f = TextFile(text);
    EXPECT_NE(f, nullptr);
    std::string out;
    {
        TextInput input(f);
        GpxReader reader(input, chunkSize);
        out = Dump(reader);
    }
    std::fclose(f);
    return out;
}

TEST(GpxReader, DecodesSingleByteEncodingsAndRefusesOthers) {
    EXPECT_EQ(DumpFile("gpx_windows1250.gpx", 5),
              "L3 [Sněžka – Růžohorky] 15.7397 50.7358 []\nend none 0\n");
    EXPECT_EQ(ReadString("<?xml version=\"1.0\" encoding=\"ISO-8859-2\"?>\n<gpx><wpt lat=\"1\" "
                         "lon=\"2\"><name>\xb9\xe8</name></wpt></gpx>"),
              "L2 [šč] 2 1 []\nend none 0\n");
    // the usual other names of the two, in any case
    for (const char* name : {"iso_8859-2", "LATIN2", "CP1250", "Windows-1250"}) {
        EXPECT_EQ(ReadString(std::string("<?xml version=\"1.0\" encoding=\"") + name +
                             "\"?>\n<gpx><wpt lat=\"1\" lon=\"2\"><name>\xe8</name></wpt></gpx>"),
                  "L2 [č] 2 1 []\nend none 0\n")
            << name;
    }
    // ISO-8859-1 is one of expat's own
    EXPECT_EQ(ReadString("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<gpx><wpt lat=\"1\" "
                         "lon=\"2\"><name>\xe9t\xe9</name></wpt></gpx>"),
              "L2 [été] 2 1 []\nend none 0\n");
    // a byte windows-1250 leaves undefined
    EXPECT_EQ(ReadString("<?xml version=\"1.0\" encoding=\"windows-1250\"?>\n<gpx><wpt lat=\"1\" "
                         "lon=\"2\"/>\n<wpt><name>\x98</name></wpt></gpx>"),
              "L2 [wpt1] 2 1 []\nend broken-xml 3\n");
    // several bytes per character, not built on ASCII, or unknown to the C library
    for (const char* name : {"Shift_JIS", "UTF-7", "EBCDIC-US", "x-no-such-encoding"}) {
        EXPECT_EQ(
            ReadString(std::string("<?xml version=\"1.0\" encoding=\"") + name + "\"?>\n<gpx/>"),
            "end unknown-encoding 1\n")
            << name;
    }
    // bytes that are no UTF-8 in a UTF-8 file: the file is broken there
    EXPECT_EQ(ReadString("<gpx>\n<wpt lat=\"1\" lon=\"2\"/>\n<wpt lat=\"1\" "
                         "lon=\"2\"><name>\x9a</name></wpt></gpx>"),
              "L2 [wpt1] 2 1 []\nend broken-xml 3\n");
}

TEST(GpxReader, ElementsOfTheGpxNamespaceOnlyCount) {
    // a point or a name in another namespace is an extension, whatever its local name
    EXPECT_EQ(ReadString("<g:gpx xmlns:g=\"http://www.topografix.com/GPX/1/1\" xmlns=\"urn:x\">"
                         "<g:wpt lat=\"1\" lon=\"2\"><name>no</name><g:name>yes</g:name></g:wpt>"
                         "<wpt lat=\"3\" lon=\"4\"/></g:gpx>"),
              "L1 [yes] 2 1 []\nend none 0\n");
    // a gpx root in an unknown namespace is still a GPX file
    EXPECT_EQ(ReadString("<gpx xmlns=\"urn:other\"><wpt lat=\"1\" lon=\"2\"/></gpx>"),
              "L1 [wpt1] 2 1 []\nend none 0\n");
}

TEST(GpxReader, AMonstrousNameIsCutAtACharacterBoundary) {
    std::string name;
    for (int i = 0; i < 40000; ++i) {
        name += "é";  // two bytes each: 80,000 in all
    }
    const std::string text = "<gpx><wpt lat=\"1\" lon=\"2\"><name>x" + name + "</name></wpt></gpx>";
    std::FILE* f = TextFile(text);
    ASSERT_NE(f, nullptr);
    TextInput input(f);
    GpxReader reader(input, 1000);
    PointRecord p;
    ASSERT_EQ(reader.Next(p), RecordStatus::Record);
    EXPECT_EQ(p.Id.size(), 64u * 1024u - 1u);  // 'x' then whole characters only
    EXPECT_EQ(p.Id.substr(0, 3), "xé");
    EXPECT_EQ(p.Id.substr(p.Id.size() - 2), "é");
    EXPECT_EQ(reader.Next(p), RecordStatus::End);
    EXPECT_EQ(reader.Fault(), GpxFault::None);
    std::fclose(f);
}

TEST(GpxReader, HandsOutManyPointsAcrossChunks) {
    std::string text = "<gpx version=\"1.1\"><trk><trkseg>\n";
    constexpr int kPoints = 20000;
    for (int i = 0; i < kPoints; ++i) {
        text += "<trkpt lat=\"50." + std::to_string(i) + "\" lon=\"14.5\"><ele>" +
                std::to_string(i) + "</ele></trkpt>\n";
    }
    text += "</trkseg></trk></gpx>\n";
    std::FILE* f = TextFile(text);
    ASSERT_NE(f, nullptr);
    TextInput input(f);
    GpxReader reader(input, 4096);
    PointRecord p;
    int count = 0;
    while (reader.Next(p) == RecordStatus::Record) {
        ++count;
        ASSERT_EQ(p.Id, "trk1-seg1-pt" + std::to_string(count));
        ASSERT_EQ(p.Rest, "ele=" + std::to_string(count - 1));
        ASSERT_EQ(p.Line, static_cast<std::uint64_t>(count + 1));
    }
    EXPECT_EQ(count, kPoints);
    EXPECT_EQ(reader.Fault(), GpxFault::None);
    std::fclose(f);
}

TEST(GpxReader, TellsTheUserInCzech) {
    struct Case {
        const char* file;
        const char* message;
    };
    for (const Case& c : {
             Case{"gpx11_mixed.gpx", ""},
             Case{"gpx_not_xml.gpx", "Soubor není ve formátu GPX: nejde o XML (řádek 1)."},
             Case{"gpx_not_gpx.gpx",
                  "Soubor je ve formátu XML, ale není to GPX: jeho hlavní prvek není „gpx“."},
             Case{"gpx_truncated.gpx",
                  "Soubor GPX je poškozený: soubor předčasně končí na řádku 6, ve sloupci 5."},
             Case{"gpx_bomb.gpx",
                  "Soubor GPX deklaruje vlastní entity (DOCTYPE, řádek 3); "
                  "takový soubor se z bezpečnostních důvodů nečte."},
         }) {
        File file = OpenData(std::string("gpx/") + c.file);
        ASSERT_NE(file, nullptr) << c.file;
        TextInput input(file.get());
        GpxReader reader(input);
        PointRecord p;
        while (reader.Next(p) != RecordStatus::End) {
        }
        EXPECT_EQ(reader.FaultMessage(), c.message) << c.file;
    }
}

TEST(GpxReader, AReadErrorIsAFault) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows opens no directory as a file; the Linux build covers the fault";
#endif
    // a directory opens for reading but fails on the first read
    File dir = OpenData("gpx");
    ASSERT_NE(dir, nullptr);
    TextInput input(dir.get());
    GpxReader reader(input);
    PointRecord p;
    EXPECT_EQ(reader.Next(p), RecordStatus::End);
    EXPECT_EQ(reader.Fault(), GpxFault::ReadFailed);
    EXPECT_TRUE(reader.ReadFailed());
    // the file command reports a failed read in the same words for every layout
    EXPECT_EQ(reader.FaultMessage(), "");
}

}  // namespace
}  // namespace quelbex
