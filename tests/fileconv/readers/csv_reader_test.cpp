/*
 * Checks the reading of CSV on three levels: a single line under a given separator, whole data
 * files, and bytes in memory that stand for the start or a later block of a file. For files,
 * CsvReader finds the separator and title itself, and DumpFile turns its steps into one text that
 * is compared with the expected one. The same file is dumped with different buffer sizes and with
 * the titles asked first, and the result may not change. Given a separator, the reader takes its
 * input as a later block and looks for no title.
 */
#include "fileconv/readers/csv_reader.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdio>
#include <memory>
#include <string>

#include "tests/fileconv/test_support.h"

namespace quelbex {
namespace {

using testing::DataPath;

std::string Shortest(double value) {
    char text[32];
    // Without a precision, to_chars writes the shortest text that reads back as the same double,
    // so the expected dumps can say 49.19506 without padding or rounding noise. The longest such
    // text has 24 characters, so 32 are enough.
    auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    return std::string(text, end);
}

struct LineCase {
    const char* line;
    char separator;
    CsvLineKind kind;
    const char* id;  // for records and titles
    // Compared for records alone; titles and bad lines carry zeros here as fillers.
    double longitude, latitude;
    const char* rest;  // for records and titles
};
void PrintTo(const LineCase& c, std::ostream* os) {
    *os << c.line;
}

class CsvLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(CsvLines, ReadAsASpreadsheetWritesThem) {
    const LineCase& c = GetParam();
    CsvRecord r;
    const CsvLineKind kind = ParseCsvLine(c.line, c.separator, r);
    ASSERT_EQ(kind, c.kind) << c.line;
    // What a bad line leaves in the record is not part of the contract tested here, so nothing
    // more is compared.
    if (kind == CsvLineKind::Bad) {
        return;
    }
    EXPECT_EQ(r.Id, c.id);
    EXPECT_EQ(r.Rest, c.rest);
    if (kind == CsvLineKind::Record) {
        EXPECT_EQ(r.Longitude, c.longitude);
        EXPECT_EQ(r.Latitude, c.latitude);
    }
}

constexpr auto kRecord = CsvLineKind::Record;
constexpr auto kTitle = CsvLineKind::Title;
constexpr auto kBad = CsvLineKind::Bad;

// A line is a title when neither coordinate column is a number, as in "id;délka;šířka"; with one
// number among them, as in "1;abc;50", it is bad. Quotes are removed from the id and the numbers,
// with a doubled quote giving one, but the rest stays raw: behind "50,1" one separator is dropped
// and ";x;\"y;z\"" is kept as written. Blanks may follow a closing quote, other text may not.
// Either decimal sign is accepted, even both in one line, but no blank inside a number.
INSTANTIATE_TEST_SUITE_P(
    Lines, CsvLines,
    ::testing::Values(
        LineCase{"1;14,5;50,1", ';', kRecord, "1", 14.5, 50.1, ""},
        LineCase{"1;14.5;50.1", ';', kRecord, "1", 14.5, 50.1, ""},
        LineCase{"1;14,5;50.1", ';', kRecord, "1", 14.5, 50.1, ""},
        LineCase{"1;14,5;50,1;", ';', kRecord, "1", 14.5, 50.1, ""},
        LineCase{"1;14,5;50,1;;x;\"y;z\"", ';', kRecord, "1", 14.5, 50.1, ";x;\"y;z\""},
        // the id keeps its blanks; numbers may have blanks around them
        LineCase{" 1 ; 14,5 ;\t50,1 ", ';', kRecord, " 1 ", 14.5, 50.1, ""},
        LineCase{"P;+14,5;-50,1", ';', kRecord, "P", 14.5, -50.1, ""},
        LineCase{"P;180;90", ';', kRecord, "P", 180.0, 90.0, ""},
        LineCase{"P;-180;-90", ';', kRecord, "P", -180.0, -90.0, ""},
        LineCase{"1\t14,5\t50,1\tpozn; x", '\t', kRecord, "1", 14.5, 50.1, "pozn; x"},
        LineCase{"\"1\";\"14,5\";\"50,1\"", ';', kRecord, "1", 14.5, 50.1, ""},
        LineCase{"\"a \"\"b\"\" c\";14;50", ';', kRecord, "a \"b\" c", 14.0, 50.0, ""},
        LineCase{"\"a;b\";\"14,5\" ;50", ';', kRecord, "a;b", 14.5, 50.0, ""},
        LineCase{"\"\";14;50", ';', kRecord, "", 14.0, 50.0, ""},
        LineCase{"a\"b;14;50", ';', kRecord, "a\"b", 14.0, 50.0, ""},
        LineCase{"id;délka;šířka;poznámka", ';', kTitle, "id", 0, 0, "poznámka"},
        LineCase{"\"id\";\"X\";\"Y\"", ';', kTitle, "id", 0, 0, ""},
        LineCase{"1;14,5;50,1", '\t', kBad, "", 0, 0, ""},
        LineCase{"1;14,5", ';', kBad, "", 0, 0, ""}, LineCase{"1", ';', kBad, "", 0, 0, ""},
        LineCase{"1;abc;50", ';', kBad, "", 0, 0, ""}, LineCase{"1;14;", ';', kBad, "", 0, 0, ""},
        LineCase{"1;180,0000001;0", ';', kBad, "", 0, 0, ""},
        LineCase{"1;0;-90,5", ';', kBad, "", 0, 0, ""},
        LineCase{"1;14 ,5;50", ';', kBad, "", 0, 0, ""},
        LineCase{"1;1 234,5;50", ';', kBad, "", 0, 0, ""},
        LineCase{"1;14,5,1;50", ';', kBad, "", 0, 0, ""},
        LineCase{"\"open;14;50", ';', kBad, "", 0, 0, ""},
        LineCase{"\"x\" y;14;50", ';', kBad, "", 0, 0, ""}));

// Every step of a whole file: "L<line> [id] lon lat [rest]" or "L<line> bad", then the
// separator and the title.
std::string DumpFile(const std::string& name, std::size_t bufferSize = 64 * 1024,
                     bool titlesFirst = false) {
    std::FILE* f = platform::OpenForReading(testing::Utf8Of(DataPath("csv/" + name)));
    EXPECT_NE(f, nullptr) << name;
    if (f == nullptr) {
        return {};
    }
    // A tiny buffer makes lines, and characters of several bytes, run across refills.
    TextInput input(f, bufferSize);
    CsvReader reader(input);
    std::string out;
    InputTitles titles;
    if (titlesFirst) {
        // Asking for the titles makes the reader look ahead before the first Next. The lines it
        // looks at still have to come out of the loop below, with their own numbers.
        titles = reader.Titles();
    }
    PointRecord r;
    for (RecordStatus status; (status = reader.Next(r)) != RecordStatus::End;) {
        // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) on "literal" + string.
        out.append("L").append(std::to_string(r.Line));
        if (status == RecordStatus::Bad) {
            out.append(" bad\n");
        } else {
            out.append(" [").append(r.Id).append("] ").append(Shortest(r.Longitude));
            out.append(" ").append(Shortest(r.Latitude)).append(" [").append(r.Rest).append("]\n");
        }
    }
    out += reader.Separator() == '\t' ? "tab" : "semicolon";
    if (reader.HasTitle()) {
        out += " title [" + reader.TitleId() + "] [" + reader.TitleRest() + "]";
    }
    // The comparison waits until the file has been read through, so the texts got from Titles()
    // have to stay valid that long. For a file without a title both sides have to agree as well.
    if (titlesFirst) {  // the titles read ahead are the title line's
        EXPECT_EQ(titles.Id, reader.TitleId()) << name;
        EXPECT_EQ(titles.Rest, reader.TitleRest()) << name;
    }
    std::fclose(f);
    return out;
}

struct FileCase {
    const char* file;
    const char* expected;
};
void PrintTo(const FileCase& c, std::ostream* os) {
    *os << c.file;
}

class CsvFiles : public ::testing::TestWithParam<FileCase> {};

TEST_P(CsvFiles, GiveTheirRecordsTitleAndBadLines) {
    const FileCase& c = GetParam();
    EXPECT_EQ(DumpFile(c.file), c.expected);
    // Three bytes are less than a line of data, so each record is put together from several reads.
    EXPECT_EQ(DumpFile(c.file, 3), c.expected) << "small read buffer";
    EXPECT_EQ(DumpFile(c.file, 64 * 1024, true), c.expected) << "titles asked first";
}

// A jump in the numbers, as from L1 to L3 in csv_tab_point.csv, is a line that gives no step but
// is still counted. A title is such a line, which is why the files with one start at L2 or later.
// Bad lines do not stop the reading, and a bad first line, as in csv_first_line_bad.csv, does not
// become a title.
INSTANTIATE_TEST_SUITE_P(
    Files, CsvFiles,
    ::testing::Values(FileCase{"csv_semicolon_comma.csv",
                               "L2 [1] 14.420671 50.087451 [Praha]\n"
                               "L3 [2] 16.606837 49.19506 []\n"
                               "L4 [3] 15.75 50.5 []\n"
                               "semicolon title [Bod] [Poznámka]"},
                      FileCase{"csv_tab_point.csv",
                               "L1 [1] 14.420671 50.087451 []\n"
                               "L3 [2] 16.606837 49.19506 [Brno; centrum\t12]\n"
                               "L4 [3] -0.5 -0.25 []\n"
                               "tab"},
                      FileCase{"csv_tab_title.csv", "L2 [1] 14.5 50.1 [x]\ntab title [id] [note]"},
                      FileCase{"csv_quotes.csv",
                               "L1 [Bod \"A\"] 14.5 50.1 [\"poznámka; se středníkem\";\"další\"]\n"
                               "L2 [a;b] 14.5 50.1 []\n"
                               "L3 [konec] 14.5 50.1 []\n"
                               "L4 bad\n"
                               "L5 bad\n"
                               "L6 [a\"b] 14.5 50.1 []\n"
                               "L7 [] 14.5 50.1 []\n"
                               "semicolon"},
                      // a title line again further down is just a bad line
                      FileCase{"csv_bad_lines.csv",
                               "L3 bad\nL4 bad\nL5 bad\n"
                               "L6 [4] 14.5 50.1 []\n"
                               "L8 bad\nL9 bad\nL10 bad\nL11 bad\n"
                               "semicolon title [číslo] []"},
                      FileCase{"csv_bom.csv", "L2 [Ještěd] 15 50.7 []\nsemicolon title [Název] []"},
                      FileCase{"csv_first_line_bad.csv", "L1 bad\nL2 [1] 14.5 50.1 []\nsemicolon"},
                      FileCase{"csv_no_data_first.csv",
                               "L2 bad\nL3 [1] 14 50 []\nsemicolon title [a] [d]"},
                      FileCase{"csv_title_only.csv", "semicolon title [jen titulek] []"}));

TEST(CsvReader, AnEmptyFileHasNothing) {
    std::FILE* f = quelbex::testing::AnonymousFile();
    ASSERT_NE(f, nullptr);
    TextInput input(f);
    CsvReader reader(input);
    PointRecord r;
    // Looking ahead in an empty input finds no title and must not upset the calls to Next that
    // follow.
    EXPECT_EQ(reader.Titles().Id, "");
    EXPECT_EQ(reader.Next(r), RecordStatus::End);
    // The end is lasting: a second call gives End again.
    EXPECT_EQ(reader.Next(r), RecordStatus::End);
    EXPECT_FALSE(reader.HasTitle());
    std::fclose(f);
}

// A later block of a file: its lines are read under the separator given, its first line is no
// title and a byte-order mark there is part of the id, as anywhere but at the file's start.
TEST(CsvReader, ReadsALaterBlockUnderTheSeparatorOfTheStart) {
    // The literal is split after the mark because a hex escape takes in every hex digit that
    // follows it, and "\xBF1" would be one escape too large for a char. The five lines are a
    // record, a line with words for numbers, a blank one, one with semicolons and a record without
    // a newline at its end.
    TextInput input(
        std::string_view("\xEF\xBB\xBF"
                         "1\t14.5\t50.1\nBod\tx\ty\n\n2;15;50\n3\t15,5\t49"));
    // Passing the separator is what makes this a later block: the reader keeps to the tab and does
    // not work one out from the lines.
    CsvReader reader(input, '\t');
    PointRecord r;
    ASSERT_EQ(reader.Next(r), RecordStatus::Record);
    EXPECT_EQ(r.Id,
              "\xEF\xBB\xBF"
              "1");
    EXPECT_EQ(r.Line, 1u);
    EXPECT_EQ(reader.Next(r), RecordStatus::Bad);  // a title only at the file's start
    EXPECT_EQ(r.Line, 2u);
    EXPECT_EQ(reader.Next(r), RecordStatus::Bad);  // not the separator of this file
    // The blank third line is passed over without a result but moves the count on.
    EXPECT_EQ(r.Line, 4u);
    ASSERT_EQ(reader.Next(r), RecordStatus::Record);
    EXPECT_EQ(r.Id, "3");
    // The decimal comma is read under a tab separator too.
    EXPECT_EQ(r.Longitude, 15.5);
    EXPECT_EQ(reader.Next(r), RecordStatus::End);
    // The count takes in the blank line, both bad lines and the last line without a newline.
    EXPECT_EQ(reader.LinesRead(), 5u);
    EXPECT_FALSE(reader.HasTitle());
}

// The lines that settle a file's separator and title: its first two non-blank lines (a mark
// alone on the file's first line is blank, at the start of a later part of it not).
TEST(CsvReader, TheStartIsSettledByTwoNonBlankLines) {
    const struct {
        const char* bytes;
        bool fileStart;
        // The number of non-blank lines found, which stops at two: "a\rb\rc\r" holds three lines,
        // each ended by a lone carriage return, and still gives 2.
        int lines;
    } cases[] = {
        {"", true, 0},
        {"Bod;x;y\n", true, 1},
        {"Bod;x;y\n \t\r\n\n", true, 1},
        {"\xEF\xBB\xBF\n1;14;50\n", true, 1},
        {"\xEF\xBB\xBF\n1;14;50\n", false, 2},
        {"\n \t\r\n", false, 0},
        {"Bod;x;y\n\n1;14;50", true, 2},
        {"a\rb\rc\r", false, 2},
    };
    for (const auto& c : cases) {
        // The two cases with a mark alone on the first line have the same bytes and differ in
        // fileStart: at the file's start the mark is blank and the result is 1, further on it
        // counts as a line and the result is 2.
        EXPECT_EQ(CsvStartLines(c.bytes, c.fileStart), c.lines) << c.bytes;
    }
}

}  // namespace
}  // namespace quelbex
