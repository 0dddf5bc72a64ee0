/*
 * Checks RunFileConversion from end to end: a request names the files, layout and options, a
 * scripted host stands in for the user, and the test compares output bytes, messages, questions
 * and outcome with fixtures. Tables of cases run in both directions, first with the default
 * settings that flush every line, then buffered on one or more threads, where the results must
 * stay the same. The remaining tests pin the order of checks before any output is touched: the
 * same-file refusal comes before the question about replacing, and the question before the layout
 * and input checks. Each run gets its own PointConversion, often preset with marker values to show
 * whether it was written.
 */
#include "fileconv/file_command.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#endif
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fileconv/readers/ascii_layout.h"
#include "fileconv/readers/gpx_reader.h"
#include "fileconv/readers/line_records.h"
#include "tests/fileconv/fixture_table.h"
#include "tests/fileconv/test_support.h"
#include "transform/angle.h"
#include "transform/inverse_conversion.h"

namespace quelbex {
namespace {

using testing::DataPath;
using testing::PathOf;
using testing::ReadBytes;
using testing::ScratchDir;
using testing::ScriptedHost;
using testing::Utf8Of;
using testing::WriteBytes;

// The opening of the message about bad lines. The tests append the line numbers, joined by a comma
// and a space, and compare the whole text, so a change of one character in the product's message
// fails many cases here.
const std::string kSkippedPrefix = "Řádky s chybným formátem nebyly převedeny: ";

// One row of data/cases.tsv, read into the command's own types.
struct FixtureCase {
    // LoadCases and LoadInverseCases fill these fields by position, so a field added or moved here
    // must be added or moved in both braces too.
    std::string Input;
    InputLayout Layout = InputLayout::Ascii;
    OutputOptions Options;
    std::string Expected;
    // Otherwise the exact text expected after kSkippedPrefix, for example "1, 3, 4".
    std::string Skipped;  // "-": every line converted
    OutputFormat Format = OutputFormat::Text;
    // The type is written with its namespace because the member has the same name and would hide
    // it inside the struct.
    quelbex::InverseLayout InverseLayout = quelbex::InverseLayout::Ascii;
    ConversionMethod Method = ConversionMethod::Published;
    bool Heights = false;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const FixtureCase& c, std::ostream* os) {
    *os << c.Input << " -> " << c.Expected;
}

// Turns each row of the forward table into a case. The words of the row's options column are split
// here between two places: OptionsFromWords makes the output options, and HasWord picks out the
// heights flag, which is a field of the request and not of the options.
std::vector<FixtureCase> LoadCases() {
    std::vector<FixtureCase> cases;
    for (const testing::FixtureRow& row : testing::LoadFixtureTable(DataPath("cases.tsv"))) {
        cases.push_back({row.Input, testing::LayoutOf(row), testing::OptionsFromWords(row.Options),
                         row.Expected, row.Skipped, testing::FormatOf(row),
                         quelbex::InverseLayout::Ascii, testing::MethodOf(row),
                         testing::HasWord(row, testing::kHeightsWord)});
    }
    return cases;
}

// Holds no state; it only ties the suite to its parameter type, so that each row becomes a test of
// its own with its own result in the listing.
class FixtureFiles : public ::testing::TestWithParam<FixtureCase> {};

TEST_P(FixtureFiles, GiveTheExpectedBytesAndReport) {
    const FixtureCase& c = GetParam();
    ScratchDir dir;
    ScriptedHost host;
    PointConversion record;
    // The braces fill the output name first, then the input name, the layout and the options. Both
    // names are strings, so swapping them would still compile.
    FileConversionRequest request{dir / "result.csv", Utf8Of(DataPath(c.Input)), c.Layout,
                                  c.Options};
    request.Format = c.Format;
    request.Method = c.Method;
    request.Heights = c.Heights;
    const FileConversionOutcome outcome = RunFileConversion(request, record, host);

    EXPECT_EQ(ReadBytes(dir / "result.csv"), ReadBytes(DataPath(c.Expected)));
    // The output does not exist before the run, so there is nothing to ask about replacing.
    EXPECT_TRUE(host.Questions.empty());
    if (c.Skipped == "-") {
        EXPECT_EQ(outcome, FileConversionOutcome::Converted);
        EXPECT_TRUE(host.Messages.empty()) << "a successful run shows nothing";
    } else {
        EXPECT_EQ(outcome, FileConversionOutcome::LinesSkipped);
        // Comparing whole vectors also checks that there is one message and no more. A row with
        // "2, 5" in its skipped column expects the single message that ends in "2, 5".
        EXPECT_EQ(host.Messages, std::vector<std::string>{kSkippedPrefix + c.Skipped});
    }
}

INSTANTIATE_TEST_SUITE_P(Table, FixtureFiles, ::testing::ValuesIn(LoadCases()),
                         [](const auto& info) {
                             // Test names must be unique and made of letters, digits and
                             // underscores. The index keeps two rows with the same input apart,
                             // and the loop replaces the rest: index 3 with "gpx/a.gpx" becomes
                             // "3_gpx_a_gpx".
                             std::string name = std::to_string(info.index) + "_" + info.param.Input;
                             for (char& ch : name) {
                                 // The cast is needed because isalnum is undefined for negative
                                 // values, which a plain char can hold for bytes above 127.
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) {
                                     ch = '_';
                                 }
                             }
                             return name;
                         });

// The way back: the same command with Direction::Inverse and its own table of fixtures. The
// window's unbuffered run converts one record at a time; the command-line tests run the same table
// buffered, two at a time.
std::vector<FixtureCase> LoadInverseCases() {
    std::vector<FixtureCase> cases;
    for (const testing::FixtureRow& row :
         testing::LoadFixtureTable(DataPath("inverse_cases.tsv"))) {
        // The forward layout is None here because the row's layout travels in InverseLayout, and
        // the format is fixed to text. Output as GPX has its own test further down.
        cases.push_back({row.Input, InputLayout::None,
                         testing::OptionsFromWords(row.Options, Direction::Inverse), row.Expected,
                         row.Skipped, OutputFormat::Text, testing::InverseLayoutOf(row),
                         testing::MethodOf(row), testing::HasWord(row, testing::kHeightsWord)});
    }
    return cases;
}

class InverseFixtureFiles : public ::testing::TestWithParam<FixtureCase> {};

TEST_P(InverseFixtureFiles, GiveTheExpectedBytesAndReport) {
    const FixtureCase& c = GetParam();
    ScratchDir dir;
    ScriptedHost host;
    PointConversion record;
    // A marker value: the inverse run is handed this record too, and the check after the run shows
    // that it did not write to this field.
    record.KrovakX = 12345;
    const FileConversionRequest request{.OutputName = dir / "result.txt",
                                        .InputName = DataPath(c.Input).string(),
                                        .Options = c.Options,
                                        .Method = c.Method,
                                        .Direction = Direction::Inverse,
                                        .Heights = c.Heights,
                                        .InverseLayout = c.InverseLayout};
    const FileConversionOutcome outcome = RunFileConversion(request, record, host);

    EXPECT_EQ(ReadBytes(dir / "result.txt"), ReadBytes(DataPath(c.Expected)));
    EXPECT_TRUE(host.Questions.empty());
    EXPECT_EQ(record.KrovakX, 12345) << "the way back leaves the forward record alone";
    if (c.Skipped == "-") {
        EXPECT_EQ(outcome, FileConversionOutcome::Converted);
        EXPECT_TRUE(host.Messages.empty()) << "a successful run shows nothing";
    } else {
        EXPECT_EQ(outcome, FileConversionOutcome::LinesSkipped);
        EXPECT_EQ(host.Messages, std::vector<std::string>{kSkippedPrefix + c.Skipped});
    }
}

INSTANTIATE_TEST_SUITE_P(Table, InverseFixtureFiles, ::testing::ValuesIn(LoadInverseCases()),
                         [](const auto& info) {
                             // Same rule as for the forward table: the index makes the name
                             // unique, and what is not a letter or digit becomes an underscore.
                             std::string name = std::to_string(info.index) + "_" + info.param.Input;
                             for (char& ch : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) {
                                     ch = '_';
                                 }
                             }
                             return name;
                         });

// The command line's buffered run with one thread and with two, the input cut into blocks as small
// as one byte (then every line is a block of its own), gives the bytes and messages of the table
// in both directions.
struct ThreadedRun {
    unsigned threads;
    // How much input goes into one block. A block ends with a whole line or record, so small
    // values give many blocks and many joins between them.
    std::size_t blockBytes;
};

// The command-line mode's settings (no flush per line) for this run's threads and blocks.
FileCommandSettings SettingsFor(const ThreadedRun& run) {
    // Starts from the defaults, which are the window's run, so a setting added later keeps its
    // default here unless it is set below.
    FileCommandSettings settings;
    settings.FlushEveryLine = false;
    settings.Threads = run.threads;
    settings.BlockBytes = run.blockBytes;
    return settings;
}

// Runs a whole table inside one test, so the direction must be the one the cases were loaded for.
// The checks are EXPECT and not ASSERT, so one failing row does not hide the rows after it.
void ExpectTheTableWith(const ThreadedRun& run, Direction direction,
                        const std::vector<FixtureCase>& cases) {
    for (const FixtureCase& c : cases) {
        // The cases share one test name, so this trace is what tells which input, thread count and
        // block size a failure belongs to.
        SCOPED_TRACE(c.Input + " with " + std::to_string(run.threads) + " threads, blocks of " +
                     std::to_string(run.blockBytes));
        // A new folder for each case keeps "result.txt" from existing already; a leftover would
        // make the command ask before replacing it.
        ScratchDir dir;
        ScriptedHost host;
        PointConversion record;
        FileConversionRequest request{.OutputName = dir / "result.txt",
                                      .InputName = Utf8Of(DataPath(c.Input)),
                                      .Layout = c.Layout,
                                      .Options = c.Options,
                                      .Method = c.Method,
                                      .Direction = direction,
                                      .Heights = c.Heights,
                                      .InverseLayout = c.InverseLayout};
        request.Format = c.Format;
        const FileCommandSettings settings = SettingsFor(run);
        const FileConversionOutcome outcome = RunFileConversion(request, record, host, settings);

        EXPECT_EQ(ReadBytes(dir / "result.txt"), ReadBytes(DataPath(c.Expected)));
        if (c.Skipped == "-") {
            EXPECT_EQ(outcome, FileConversionOutcome::Converted);
            EXPECT_TRUE(host.Messages.empty());
        } else {
            EXPECT_EQ(outcome, FileConversionOutcome::LinesSkipped);
            EXPECT_EQ(host.Messages, std::vector<std::string>{kSkippedPrefix + c.Skipped});
        }
    }
}

// The inputs refused as a whole (a broken GPX file among them): the records before the fault and
// its message, whether the records are converted on one thread or in blocks on several.
void ExpectTheRefusedTableWith(const ThreadedRun& run) {
    // Reads the same table as the RefusedFiles suite, which runs it with the default settings; a
    // new row is therefore tested in both ways.
    for (const testing::RefusedRow& c : testing::LoadRefusedTable(DataPath("refused.tsv"))) {
        SCOPED_TRACE(c.Input + " with " + std::to_string(run.threads) + " threads, blocks of " +
                     std::to_string(run.blockBytes));
        ScratchDir dir;
        ScriptedHost host;
        PointConversion record;
        const FileConversionRequest request{
            dir / "result.csv", Utf8Of(DataPath(c.Input)), testing::LayoutNamed(c.Layout), {}};
        const FileCommandSettings settings = SettingsFor(run);
        EXPECT_EQ(RunFileConversion(request, record, host, settings),
                  FileConversionOutcome::NotInLayout);
        EXPECT_EQ(host.Messages, std::vector<std::string>{c.Message});
        EXPECT_EQ(ReadBytes(dir / "result.csv"), ReadBytes(DataPath(c.Expected)));
    }
}

TEST(FixtureTable, GivesTheSameBytesWithOneAndTwoThreads) {
    // The first run, one thread with 512 KiB blocks, is the plain buffered case. The others cut
    // the input finely, down to one line a block, so that the output matches only if the blocks'
    // results are written in input order and their line numbers continue from block to block. The
    // last run has more threads than the others.
    for (const ThreadedRun run : {ThreadedRun{1, 512 * 1024}, ThreadedRun{2, 1}, ThreadedRun{2, 7},
                                  ThreadedRun{2, 64}, ThreadedRun{3, 2}}) {
        ExpectTheTableWith(run, Direction::Forward, LoadCases());
        ExpectTheTableWith(run, Direction::Inverse, LoadInverseCases());
        ExpectTheRefusedTableWith(run);
    }
}

// A long GPX track read as one stream and converted in blocks of records: the points before a
// break are written, then the break is told before the bad points; by the ČÚZK method the bad
// points come before those outside its table. The same bytes and messages as on one thread.
TEST(FileCommand, GpxInBlocksKeepsTheMessagesAndTheirOrder) {
    // The list for the whole track. The truncated track's list below is the same up to 74 and
    // lacks the final 91.
    const std::string badPoints = kSkippedPrefix + "6, 9, 17, 22, 35, 48, 55, 74, 91";
    struct GpxCase {
        const char* input;
        ConversionMethod method;
        const char* expected;
        FileConversionOutcome outcome;
        std::vector<std::string> messages;
    };
    // The truncated track gives two messages but one outcome: the break in the file outranks the
    // skipped points, so NotInLayout is expected and not LinesSkipped. In the second case the
    // count passed to OutsideTableLinesMessage equals the nine numbers listed, so its text has no
    // "celkem" ending.
    const GpxCase cases[] = {
        {"gpx/gpx_track_truncated.gpx",
         ConversionMethod::Published,
         "gpx/gpx_track_truncated.out",
         FileConversionOutcome::NotInLayout,
         {"Soubor GPX je poškozený: soubor předčasně končí na řádku 79, ve sloupci 7.",
          kSkippedPrefix + "6, 9, 17, 22, 35, 48, 55, 74"}},
        {"gpx/gpx_track_bad_points.gpx",
         ConversionMethod::Cuzk,
         "gpx/gpx_track_bad_points_cuzk.out",
         FileConversionOutcome::LinesSkipped,
         {badPoints, OutsideTableLinesMessage({30, 31, 42, 53, 59, 63, 65, 75, 86}, 9)}},
    };
    for (const GpxCase& c : cases) {
        // The first run is the reference on one thread. A block size of 1 byte is filled by any
        // record, so it puts each point in a block of its own; 300 and 1000 bytes move the joins
        // to other places in the track.
        for (const ThreadedRun run : {ThreadedRun{1, 512 * 1024}, ThreadedRun{2, 1},
                                      ThreadedRun{2, 300}, ThreadedRun{3, 1000}}) {
            SCOPED_TRACE(std::string(c.input) + " with " + std::to_string(run.threads) +
                         " threads, blocks of " + std::to_string(run.blockBytes));
            ScratchDir dir;
            ScriptedHost host;
            PointConversion record;
            FileConversionRequest request{
                dir / "result.txt", Utf8Of(DataPath(c.input)), InputLayout::Gpx, {}};
            if (c.method == ConversionMethod::Cuzk) {  // --columns planar,geographic, tabs
                request.Options.GeographicColumns = true;
                request.Options.Separator = '\t';
            }
            request.Method = c.method;
            const FileCommandSettings settings = SettingsFor(run);
            EXPECT_EQ(RunFileConversion(request, record, host, settings), c.outcome);
            // The comparison includes the order, so a threaded run that gathered the same messages
            // but told the skipped points first would fail.
            EXPECT_EQ(host.Messages, c.messages);
            EXPECT_EQ(ReadBytes(dir / "result.txt"), ReadBytes(DataPath(c.expected)));
        }
    }
}

// GPX points with names far longer than any receiver writes: each is cut where the reader cuts
// it, and the blocks of records, which end at the record that fills them, give the bytes of one
// thread.
TEST(FileCommand, GpxWithHugeNamesGivesTheBytesOfOneThreadInBlocks) {
    ScratchDir dir;
    std::string gpx =
        "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" "
        "xmlns=\"http://www.topografix.com/GPX/1/1\">\n";
    // The latitudes run from 49.0 to 50.17 and the longitudes from 14.0 to 15.95, so no two points
    // coincide and a swapped or lost record changes the bytes.
    for (int i = 0; i < 40; ++i) {
        // Long and short texts are mixed so that records differ greatly in size. Point 0 has a
        // name of 200 KiB of "a" and the height 777; point 1 has a name of eleven "b" and 70 KiB
        // of digits as its height; point 9 has both long, as 9 divides by 3 and leaves 1 when
        // divided by 4.
        gpx += "<wpt lat=\"" + std::to_string(49.0 + i * 0.03) + "\" lon=\"" +
               std::to_string(14.0 + i * 0.05) + "\"><name>" +
               std::string(i % 3 == 0 ? 200 * 1024 : 10 + i, static_cast<char>('a' + i % 26)) +
               "</name><ele>" + std::string(i % 4 == 1 ? 70 * 1024 : 3, '7') + "</ele></wpt>\n";
    }
    WriteBytes(dir / "names.gpx", gpx + "</gpx>\n");
    std::vector<std::string> outputs;
    // The first run gives the reference in outputs[0], and the two threaded runs are compared with
    // it. The folder is shared by all three, unlike in the table tests.
    for (const ThreadedRun run :
         {ThreadedRun{1, 512 * 1024}, ThreadedRun{2, 64 * 1024}, ThreadedRun{2, 300 * 1024}}) {
        ScriptedHost host;
        // The second and third runs find the out.csv of the run before and ask whether to replace
        // it. The first run asks nothing and leaves its answers unused.
        host.Answers = {true, true};
        PointConversion record;
        FileConversionRequest request{dir / "out.csv", dir / "names.gpx", InputLayout::Gpx, {}};
        // With a header line the first point is preceded by a line break as well, which the search
        // for its name below relies on.
        request.Options.HeaderLine = true;
        const FileCommandSettings settings = SettingsFor(run);
        EXPECT_EQ(RunFileConversion(request, record, host, settings),
                  FileConversionOutcome::Converted);
        outputs.push_back(ReadBytes(dir / "out.csv"));
    }
    EXPECT_EQ(outputs[1], outputs[0]);
    EXPECT_EQ(outputs[2], outputs[0]);
    // The line break before and the comma after fix the length of the name: the first point's 200
    // KiB of "a" must come out as exactly 64 KiB, since one letter more or less would leave no
    // match. The 1 is the first digit of the coordinate that follows the name.
    EXPECT_NE(outputs[0].find("\r\n" + std::string(64 * 1024, 'a') + ",1"), std::string::npos)
        << "a name is cut at 64 KiB";
}

// A long file in blocks on two threads: the same bytes, the same messages with their line
// numbers, and the window's record left with the last point, as one thread leaves it.
TEST(FileCommand, TwoThreadsGiveTheBytesAndMessagesOfOne) {
    ScratchDir dir;
    std::string input;
    // The coordinates repeat with periods of 67 and 24, which share no factor, so a pair of them
    // returns only after 1608 lines. A block written twice or in the wrong place therefore shows
    // in the bytes.
    for (int i = 1; i <= 3000; ++i) {
        const std::string line = std::to_string(i) + ", " + std::to_string(12.1 + i % 67 * 0.1) +
                                 ", " + std::to_string(48.6 + i % 24 * 0.1);
        // Each 97th line is bad, which makes 30 in 3000. Each 89th is empty: it counts in the line
        // numbering but is not reported, or the total below would be 63. The two never fall on the
        // same line, as 97 times 89 is beyond 3000. Other lines end in LF when odd and in CRLF
        // when even, so both endings occur within a block.
        input += i % 97 == 0 ? "bad line\r\n" : i % 89 == 0 ? "\n" : line + (i % 2 ? "\n" : "\r\n");
    }
    // The last line has no line break, so the end of the input must also close a record. By the
    // ČÚZK method this last point cannot be converted, which also tests what the record holds when
    // the final line fails.
    WriteBytes(dir / "in.txt", input + "last, 16.3738, 48.2082");  // Wien: outside the ČÚZK table
    for (const ConversionMethod method : {ConversionMethod::Published, ConversionMethod::Cuzk}) {
        std::vector<std::string> outputs;
        std::vector<std::vector<std::string>> messages;
        std::vector<PointConversion> records;
        // Both runs use blocks of 1000 bytes, so the thread count is the only difference between
        // them.
        for (const unsigned threads : {1u, 2u}) {
            ScriptedHost host;
            // Needed from the second run on, when out.csv is already there; the very first run
            // does not ask.
            host.Answers = {true};
            PointConversion record;
            FileConversionRequest request{dir / "out.csv", dir / "in.txt", InputLayout::Ascii, {}};
            request.Options.GeographicColumns = true;
            request.Options.WgsColumns = true;
            request.Method = method;
            const FileCommandSettings settings = SettingsFor({threads, 1000});
            EXPECT_EQ(RunFileConversion(request, record, host, settings),
                      FileConversionOutcome::LinesSkipped);
            outputs.push_back(ReadBytes(dir / "out.csv"));
            messages.push_back(host.Messages);
            records.push_back(record);
        }
        EXPECT_EQ(outputs[1], outputs[0]);
        EXPECT_EQ(messages[1], messages[0]);
        // Compares the records byte by byte, so a difference in any field is caught, also in a
        // field added to PointConversion later, with no list of fields to keep up to date here.
        EXPECT_EQ(std::memcmp(&records[1], &records[0], sizeof records[0]), 0);
        // Only the first message is compared with a fixed text, as the ČÚZK method adds a second
        // one about points outside its table. The twenty numbers listed are the multiples of 97 up
        // to 1940, and the ending gives the count of all 30.
        EXPECT_EQ(messages[0].front(),
                  kSkippedPrefix +
                      "97, 194, 291, 388, 485, 582, 679, 776, 873, 970, 1067, 1164, "
                      "1261, 1358, 1455, 1552, 1649, 1746, 1843, 1940, … (celkem 30)");
    }
}

TEST(InverseFileCommand, DefaultsToTheWgsColumns) {
    ScratchDir dir;
    ScriptedHost host;
    PointConversion record;
    // Options, Method and InverseLayout are left out on purpose: the fixture then pins what a
    // request means when it names nothing but the files and the direction.
    const FileConversionRequest request{.OutputName = dir / "result.txt",
                                        .InputName = DataPath("inverse_notations.txt").string(),
                                        .Direction = Direction::Inverse};
    EXPECT_EQ(RunFileConversion(request, record, host), FileConversionOutcome::Converted);
    EXPECT_EQ(ReadBytes(dir / "result.txt"), ReadBytes(DataPath("inverse_notations.out")));
}

// The way back goes through the same checks as the forward conversion.
TEST(InverseFileCommand, KeepsTheForwardChecks) {
    ScratchDir dir;
    WriteBytes(dir / "data.txt", "1, 1001120.168, 738666.782\n");
    // One host serves the three runs below, so its messages add up; the list at the end shows that
    // the declined run told nothing.
    ScriptedHost host;
    PointConversion record;
    FileConversionRequest request{.OutputName = dir / "data.txt",
                                  .InputName = dir / "data.txt",
                                  .Direction = Direction::Inverse};
    EXPECT_EQ(RunFileConversion(request, record, host), FileConversionOutcome::SameFile);

    WriteBytes(dir / "out.txt", "keep me");
    request.OutputName = dir / "out.txt";
    host.Answers = {false};
    EXPECT_EQ(RunFileConversion(request, record, host), FileConversionOutcome::Declined);
    EXPECT_EQ(ReadBytes(dir / "out.txt"), "keep me");

    request.InputName = dir / "missing.txt";
    // The answer is yes, and the output still keeps its bytes: agreeing to replace the file does
    // not empty it before the input has been opened.
    host.Answers = {true};
    EXPECT_EQ(RunFileConversion(request, record, host), FileConversionOutcome::InputUnreadable);
    EXPECT_EQ(ReadBytes(dir / "out.txt"), "keep me");
    EXPECT_EQ(host.Messages, (std::vector<std::string>{"Vstupní a výstupní soubor musí být různé",
                                                       "Soubor nelze otevřít"}));
}

// GPX for a receiver: one waypoint per good line, the rest of the line as its description; the
// GPX reader finds the same points, and the file is valid against the waypoint part of the GPX
// 1.1 schema (with xmllint, Debian libxml2-utils).
TEST(InverseFileCommand, WritesGpxThatReadsBackAsTheSamePoints) {
    struct GpxCase {
        const char* input;
        const char* expected;  // "" for no byte fixture
        std::vector<std::string> ids;
        const char* skipped;  // "" for none
    };
    const GpxCase cases[] = {
        {"inverse_notations.txt", "inverse_notations.gpx", {"1", "2", "3", "4", "5"}, ""},
        {"inverse_bad.txt", "", {"1", "8"}, "1, 3, 4, 5, 6, 8, 9"},
    };
    // The window's run, the command line's on one thread, and on two in blocks of a line or two.
    FileCommandSettings settingsRuns[3];
    // The first element keeps the defaults, which are the window's run; the second differs from it
    // only in not flushing after each line.
    settingsRuns[1].FlushEveryLine = settingsRuns[2].FlushEveryLine = false;
    settingsRuns[2].Threads = 2;
    settingsRuns[2].BlockBytes = 16;
    for (const GpxCase& c : cases) {
        for (const FileCommandSettings& settings : settingsRuns) {
            ScratchDir dir;
            ScriptedHost host;
            PointConversion record;
            const FileConversionRequest request{.OutputName = dir / "points.gpx",
                                                .InputName = DataPath(c.input).string(),
                                                .Direction = Direction::Inverse,
                                                .Format = OutputFormat::Gpx};
            // The skipped text decides both the outcome and the message: its first character is
            // the terminating zero when no line is expected to be skipped.
            EXPECT_EQ(RunFileConversion(request, record, host, settings),
                      *c.skipped ? FileConversionOutcome::LinesSkipped
                                 : FileConversionOutcome::Converted);
            EXPECT_EQ(host.Messages, *c.skipped
                                         ? std::vector<std::string>{kSkippedPrefix + c.skipped}
                                         : std::vector<std::string>{});
            if (*c.expected) {
                EXPECT_EQ(ReadBytes(dir / "points.gpx"), ReadBytes(DataPath(c.expected)));
            }

            // the same points as the text output, through the GPX reader
            std::FILE* gpx = std::fopen((dir / "points.gpx").c_str(), "rb");
            ASSERT_NE(gpx, nullptr);
            TextInput gpxInput(gpx);
            GpxReader reader(gpxInput);
            std::ifstream lines(DataPath(c.input));
            TextInput lineInput(lines);
            // Reads the source file a second time, on its own, to get the S-JTSK pair of each good
            // line. The two readers advance side by side: one waypoint for one good line.
            SjtskLineRecords pairs(lineInput, ParseSjtskAsciiLine);
            SjtskRecord pair;
            PointRecord point;
            for (const std::string& id : c.ids) {
                // Passes over the bad lines, which have no waypoint in the file. Without this the
                // pairs would fall behind the points at the first bad line.
                while (pairs.Next(pair) == RecordStatus::Bad) {
                }
                ASSERT_EQ(reader.Next(point), RecordStatus::Record) << c.input << " " << id;
                EXPECT_EQ(point.Id, id);
                InverseConversion back;
                // Converts the pair again directly, so the expected position does not depend on
                // the text written to the file.
                ConvertInverse(back, pair.X, pair.Y);
                // The tolerance is half a unit of the ninth decimal of a degree, about 0.06 mm on
                // the ground in latitude.
                EXPECT_NEAR(point.Longitude, static_cast<double>(RadiansToDegrees(back.LonWgs)),
                            5e-10)
                    << id;
                EXPECT_NEAR(point.Latitude, static_cast<double>(RadiansToDegrees(back.LatWgs)),
                            5e-10)
                    << id;
            }
            // Shows that no waypoint is left over. The empty fault message then tells a proper end
            // of the file from one where the GPX breaks off.
            EXPECT_EQ(reader.Next(point), RecordStatus::End);
            EXPECT_EQ(reader.FaultMessage(), "");
            std::fclose(gpx);

            // The schema is checked only where xmllint can be run; elsewhere the test relies on
            // the comparisons above.
            if (std::system("xmllint --version >/dev/null 2>&1") == 0) {
                // The paths stand in single quotes for the shell. What xmllint writes to its error
                // output goes to a file, so that a failure can show it.
                const std::string command =
                    "xmllint --noout --schema '" + DataPath("gpx/gpx11_waypoints.xsd").string() +
                    "' '" + (dir / "points.gpx") + "' 2>'" + (dir / "xmllint.txt") + "'";
                EXPECT_EQ(std::system(command.c_str()), 0) << ReadBytes(dir / "xmllint.txt");
            }
        }
    }
}

TEST(FileCommand, RefusesGpxOutputForTheForwardConversion) {
    ScratchDir dir;
    ScriptedHost host;
    PointConversion record;
    const FileConversionRequest request = {.OutputName = dir / "out.gpx",
                                           .InputName = DataPath("ascii_two_lines.txt").string(),
                                           .Layout = InputLayout::Ascii,
                                           .Format = OutputFormat::Gpx};
    // The combination is refused before the output is opened, which is why no file may exist
    // afterwards, not even an empty one.
    EXPECT_EQ(RunFileConversion(request, record, host), FileConversionOutcome::NoSuchFormat);
    EXPECT_EQ(host.Messages,
              std::vector<std::string>{"Výstup GPX je možný jen při převodu S-JTSK → WGS84"});
    EXPECT_FALSE(std::filesystem::exists(dir / "out.gpx"));
}

// Inputs that are not in their layout as a whole: the records before the fault are written, the
// fault is told, and the command does not end as a success.
class RefusedFiles : public ::testing::TestWithParam<testing::RefusedRow> {};

TEST_P(RefusedFiles, AreToldAndEndAsNotInTheLayout) {
    const testing::RefusedRow& c = GetParam();
    ScratchDir dir;
    ScriptedHost host;
    PointConversion record;
    const FileConversionRequest request{
        dir / "result.csv", DataPath(c.Input).string(), testing::LayoutNamed(c.Layout), {}};
    EXPECT_EQ(RunFileConversion(request, record, host), FileConversionOutcome::NotInLayout);
    EXPECT_EQ(host.Messages, std::vector<std::string>{c.Message});
    EXPECT_EQ(ReadBytes(dir / "result.csv"), ReadBytes(DataPath(c.Expected)));
}

// The names are plain row numbers counted from 0, so the test ending in 3 is the fourth row of the
// table.
INSTANTIATE_TEST_SUITE_P(Table, RefusedFiles,
                         ::testing::ValuesIn(testing::LoadRefusedTable(DataPath("refused.tsv"))),
                         [](const auto& info) { return std::to_string(info.index); });

// The request shared by the tests that are about the output file and not about the conversion.
// They create or read "out.csv" by name, so a change of that name has to be made in them as well.
FileConversionRequest TwoLineRequest(const ScratchDir& dir) {
    return {dir / "out.csv", Utf8Of(DataPath("ascii_two_lines.txt")), InputLayout::Ascii, {}};
}

TEST(FileCommand, AsksBeforeReplacingAndKeepsTheFileOnNo) {
    ScratchDir dir;
    WriteBytes(dir / "out.csv", "keep me");
    ScriptedHost host;
    // A refusal is an outcome of its own and not an error, so no message is expected after the
    // question.
    host.Answers = {false};
    PointConversion record;
    EXPECT_EQ(RunFileConversion(TwoLineRequest(dir), record, host),
              FileConversionOutcome::Declined);
    // ASSERT and not EXPECT, because the lines below read the first element and must not run on an
    // empty list.
    ASSERT_EQ(host.Questions.size(), 1u);
    EXPECT_EQ(host.Questions[0].Text,
              "Soubor " + (dir / "out.csv") + " již existuje, chcete ho přepsat?");
    EXPECT_EQ(host.Questions[0].Caption, "Message");
    EXPECT_TRUE(host.Messages.empty());
    EXPECT_EQ(ReadBytes(dir / "out.csv"), "keep me");
}

TEST(FileCommand, ReplacesTheFileOnYes) {
    ScratchDir dir;
    // Longer than the new result on purpose: if the old file were overwritten without being cut,
    // its tail would stay and the comparison would fail.
    WriteBytes(dir / "out.csv", "old content that is longer than the result will be ..........");
    ScriptedHost host;
    host.Answers = {true};
    PointConversion record;
    EXPECT_EQ(RunFileConversion(TwoLineRequest(dir), record, host),
              FileConversionOutcome::Converted);
    EXPECT_EQ(ReadBytes(dir / "out.csv"), ReadBytes(DataPath("two_lines.out")));
    // the record keeps the last point converted
    EXPECT_EQ(record.LonWgs, 14.875980);
    EXPECT_EQ(record.LatWgs, 50.54);
}

TEST(FileCommand, InsistsOnALayoutAfterTheQuestion) {
    ScratchDir dir;
    WriteBytes(dir / "out.csv", "keep me");
    ScriptedHost host;
    // The user agrees, so the run goes on to the layout check and stops there. The unchanged file
    // shows that the output is not opened before that check has passed.
    host.Answers = {true};
    PointConversion record;
    FileConversionRequest request = TwoLineRequest(dir);
    request.Layout = InputLayout::None;
    EXPECT_EQ(RunFileConversion(request, record, host), FileConversionOutcome::NoLayout);
    EXPECT_EQ(host.Questions.size(), 1u);
    EXPECT_EQ(host.Messages, std::vector<std::string>{"Vyber formát vstupního souboru"});
    EXPECT_EQ(ReadBytes(dir / "out.csv"), "keep me");
}

// An input that can't be opened leaves the output as it was: not created, not emptied, no header.
struct UnreadableInputCase {
    // Also used as the last part of the test's name, so it may hold only letters, digits and
    // underscores.
    const char* name;
    std::string input;  // relative to the scratch folder; "" for no file chosen yet
    // Decides whether the run will ask about replacing, and so whether an answer has to be
    // scripted.
    bool outputExists;
};
// GoogleTest finds this overload through the type of its argument, so it must stay in the same
// namespace as the struct.
void PrintTo(const UnreadableInputCase& c, std::ostream* os) {
    *os << c.name;
}

class UnreadableInput : public ::testing::TestWithParam<UnreadableInputCase> {};

TEST_P(UnreadableInput, LeavesTheOutputUntouched) {
    const UnreadableInputCase& c = GetParam();
    ScratchDir dir;
    // Serves as the input in the directory cases. On Linux a directory can be opened for reading
    // and fails only at the first read, so a successful open alone does not prove that the input
    // is usable.
    std::filesystem::create_directory(dir / "folder");
    if (c.outputExists) {
        WriteBytes(dir / "out.csv", "precious");
    }
    ScriptedHost host;
    if (c.outputExists) {
        host.Answers = {true};
    }
    PointConversion record;
    // A marker value; it is still there at the end only if no point was converted into the record.
    record.KrovakX = 42.0;
    // An empty input stays empty, since joining it to the folder would name the folder itself and
    // test the directory case a second time.
    FileConversionRequest request{
        dir / "out.csv", c.input.empty() ? "" : dir / c.input, InputLayout::Ascii, {}};
    // The header is written before any point, so asking for it would reveal an output that was
    // opened or written too early.
    request.Options.HeaderLine = true;
    EXPECT_EQ(RunFileConversion(request, record, host), FileConversionOutcome::InputUnreadable);
    EXPECT_EQ(host.Messages, std::vector<std::string>{"Soubor nelze otevřít"});
    if (c.outputExists) {
        EXPECT_EQ(ReadBytes(dir / "out.csv"), "precious");
    } else {
        EXPECT_FALSE(std::filesystem::exists(dir / "out.csv"));
    }
    EXPECT_EQ(record.KrovakX, 42.0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnreadableInput,
    ::testing::Values(UnreadableInputCase{"MissingOverExisting", "nope.txt", true},
                      UnreadableInputCase{"MissingNoOutput", "nope.txt", false},
                      UnreadableInputCase{"NoneChosen", "", true},
                      UnreadableInputCase{"Directory", "folder", true},
                      UnreadableInputCase{"DirectoryNoOutput", "folder", false}),
    [](const auto& info) { return std::string(info.param.name); });

// An output that can't be opened is reported at once, and nothing is read.
struct UnwritableOutputCase {
    const char* name;
    // "folder" is made by the test itself, while "no/such" is never created, so the two fail for
    // different reasons and expect different messages.
    std::string output;  // relative to the scratch folder, "" for an empty name
    std::string message;
};
void PrintTo(const UnwritableOutputCase& c, std::ostream* os) {
    *os << c.name;
}

class UnwritableOutput : public ::testing::TestWithParam<UnwritableOutputCase> {};

TEST_P(UnwritableOutput, IsReportedBeforeAnythingIsRead) {
    ScratchDir dir;
    std::filesystem::create_directory(dir / "folder");
    // No answer is scripted, though one case names a folder that exists: the question is for files
    // only, and a folder goes straight to the error message.
    ScriptedHost host;
    PointConversion record;
    // Both fields are set to marker values: the run has to fail before the first point of a
    // readable, correct input is converted.
    record.KrovakX = 42.0;
    record.LonWgs = 7.0;
    const std::string& output = GetParam().output;
    FileConversionRequest request{output.empty() ? "" : dir / output,
                                  Utf8Of(DataPath("ascii_two_lines.txt")),
                                  InputLayout::Ascii,
                                  {}};
    EXPECT_EQ(RunFileConversion(request, record, host), FileConversionOutcome::OutputUnwritable);
    EXPECT_EQ(host.Messages, std::vector<std::string>{GetParam().message});
    EXPECT_EQ(record.KrovakX, 42.0) << "no record was converted";
    EXPECT_EQ(record.LonWgs, 7.0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnwritableOutput,
    ::testing::Values(UnwritableOutputCase{"EmptyName", "", "Výstupní soubor nelze otevřít"},
                      UnwritableOutputCase{"MissingFolder", "no/such/out.csv",
                                           "Výstupní soubor nelze otevřít: Složka neexistuje"},
                      UnwritableOutputCase{
                          "Directory", "folder",
                          "Výstupní soubor nelze otevřít: Na místě souboru je složka"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FileCommand, ReportsAnOutputWithoutWritePermission) {
#ifndef _WIN32
    // The permission bits do not bind root, so the open would succeed and the test would fail for
    // no fault of the command.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root may write anywhere";
    }
#endif
    ScratchDir dir;
    WriteBytes(dir / "locked.csv", "x");
    std::filesystem::permissions(dir / "locked.csv", std::filesystem::perms::owner_read);
#ifdef _WIN32
    // The read-only attribute; Wine run by root lets the file be written all the same.
    if (std::ofstream(dir.Path() / "locked.csv", std::ios::app)) {
        GTEST_SKIP() << "this system writes read-only files";
    }
#endif
    ScriptedHost host;
    // The locked file exists, so the question comes first; only after the yes does the open fail.
    host.Answers = {true};
    PointConversion record;
    FileConversionRequest request = TwoLineRequest(dir);
    request.OutputName = dir / "locked.csv";
    EXPECT_EQ(RunFileConversion(request, record, host), FileConversionOutcome::OutputUnwritable);
    EXPECT_EQ(host.Messages,
              std::vector<std::string>{"Výstupní soubor nelze otevřít: Přístup byl odepřen"});
    EXPECT_EQ(ReadBytes(dir / "locked.csv"), "x");
    // Windows deletes no read-only file, so the scratch folder would stay behind.
    std::filesystem::permissions(dir / "locked.csv", std::filesystem::perms::owner_all);
}

#ifndef _WIN32  // /dev/full, fork and the file size limit are POSIX
// The window's run, and the command line's on two threads in blocks of a line or two.
std::vector<FileCommandSettings> WindowAndTwoThreads() {
    FileCommandSettings threaded;
    threaded.FlushEveryLine = false;
    threaded.Threads = 2;
    // Less than one line of output and little more than one of input, so that even the short
    // inputs below are spread over several blocks.
    threaded.BlockBytes = 16;
    return {FileCommandSettings{}, threaded};
}

TEST(FileCommand, ReportsAFullDisk) {
    for (const FileCommandSettings& settings : WindowAndTwoThreads()) {
        // With a header the first bytes to fail are the header's, without it those of the first
        // point. In the buffered run the failure may appear only when the buffer is written out,
        // yet it must give the same outcome and a single message.
        for (bool header : {false, true}) {
            ScriptedHost host;
            PointConversion record;
            // Writes to /dev/full fail as they do on a full disk, while opening it succeeds, so
            // the failure falls in the writing and not in the opening.
            FileConversionRequest request{
                "/dev/full", Utf8Of(DataPath("ascii_two_lines.txt")), InputLayout::Ascii, {}};
            request.Options.HeaderLine = header;
            EXPECT_EQ(RunFileConversion(request, record, host, settings),
                      FileConversionOutcome::WriteFailed);
            EXPECT_EQ(host.Messages,
                      std::vector<std::string>{
                          "Zápis do výstupního souboru se nezdařil: Na disku není dost místa"});
        }
    }
}

// A write that fails midway (here: the file size limit, which fails like a full disk) stops the
// run, and the unfinished result is not left as the output. Run in a child so that the limit
// binds nobody else.
TEST(FileCommand, StopsAtTheFirstFailedWriteAndLeavesNoHalfResult) {
    ScratchDir dir;
    std::string input;
    for (int i = 0; i < 50; ++i) {
        input += std::to_string(i) + ", 14.5, 50.1\n";
    }
    WriteBytes(dir / "in.txt", input);
    // Only the length of this text is used, as the file size limit. Each line has 33 bytes, so the
    // limit is 66: two lines fit exactly, and the write of the third fails.
    const std::string firstTwo =
        "0,1042396.921422,737038.322404,\r\n1,1042396.921422,737038.322404,\r\n";

    for (const FileCommandSettings& settings : WindowAndTwoThreads()) {
        // Does nothing when the file is missing. A file left over from a failed first round would
        // make the second round ask a question instead of testing the write.
        std::filesystem::remove(dir.Path() / "out.csv");
        const pid_t child = ::fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            // By default this signal ends the process when the limit is exceeded. When it is
            // ignored, the write returns an error instead, and the command can handle it.
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{firstTwo.size(), firstTwo.size()};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            ScriptedHost host;
            PointConversion record;
            const FileConversionRequest request{
                dir / "out.csv", dir / "in.txt", InputLayout::Ascii, {}};
            // The child cannot record a test failure in the parent, so it puts its verdict in the
            // exit code. It leaves by _exit, which runs no destructors and flushes no inherited
            // buffers; a normal return would go on running the test in the child and clean up the
            // folder that the parent still needs.
            const bool ok = RunFileConversion(request, record, host, settings) ==
                                FileConversionOutcome::WriteFailed &&
                            host.Messages == std::vector<std::string>{
                                                 "Zápis do výstupního souboru se nezdařil: "
                                                 "Soubor je příliš velký"};
            ::_exit(ok ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // The exit code has a meaning only if the child ended by itself, so a child killed by a
        // signal is caught here first.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "outcome or message wrong";
        EXPECT_FALSE(std::filesystem::exists(dir.Path() / "out.csv"));
        // Counts the entries of the folder, so a temporary file under any name would be noticed as
        // well as the output itself.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()),
                                std::filesystem::directory_iterator()),
                  1)
            << "only the input is left";
    }
}
#endif

// Input and output naming one file: refused before the question, and the input keeps its bytes.
struct SameFileCase {
    const char* name;
    // Relative to the scratch folder. For a link it must match the name the test gives that link,
    // hard.txt or soft.txt; on Windows the case of the letters may differ.
    const char* output;  // how the output names data.txt
    bool makeHardLink;
    bool makeSymlink;
};
void PrintTo(const SameFileCase& c, std::ostream* os) {
    *os << c.name;
}

class SameFile : public ::testing::TestWithParam<SameFileCase> {};

TEST_P(SameFile, IsRefusedBeforeAnythingElse) {
    const SameFileCase& c = GetParam();
    ScratchDir dir;
    const std::string original = ReadBytes(DataPath("ascii_two_lines.txt"));
    WriteBytes(dir / "data.txt", original);
    // The spelling "sub/../data.txt" needs the folder to exist, as POSIX systems look up each part
    // of a path.
    std::filesystem::create_directory(dir / "sub");
    if (c.makeHardLink) {
        std::filesystem::create_hard_link(dir / "data.txt", dir / "hard.txt");
    }
    if (c.makeSymlink) {
        std::filesystem::create_symlink(dir / "data.txt", dir / "soft.txt");
    }
    ScriptedHost host;  // no answers scripted: a question would fail the test
    PointConversion record;
    // The layout is None, which would be refused by itself. Getting SameFile shows that the
    // comparison of the files comes before the layout check.
    const FileConversionRequest request{dir / c.output, dir / "data.txt", InputLayout::None, {}};
    EXPECT_EQ(RunFileConversion(request, record, host), FileConversionOutcome::SameFile);
    EXPECT_EQ(host.Messages, std::vector<std::string>{"Vstupní a výstupní soubor musí být různé"});
    EXPECT_TRUE(host.Questions.empty());
    EXPECT_EQ(ReadBytes(dir / "data.txt"), original);
}

INSTANTIATE_TEST_SUITE_P(Cases, SameFile,
                         ::testing::Values(SameFileCase{"SameName", "data.txt", false, false},
                                           SameFileCase{"OtherSpelling", "sub/../data.txt", false,
                                                        false},
                                           SameFileCase{"HardLink", "hard.txt", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

#ifdef _WIN32
// Names are case-insensitive and take either slash; a file name's identity is its volume and
// file index.
INSTANTIATE_TEST_SUITE_P(
    Windows, SameFile,
    ::testing::Values(SameFileCase{"OtherCase", "DATA.TXT", false, false},
                      SameFileCase{"Backslashes", "sub\\..\\Data.txt", false, false},
                      SameFileCase{"HardLinkOtherCase", "HARD.txt", true, false}),
    [](const auto& info) { return std::string(info.param.name); });
#else
// Creating a symbolic link needs a privilege on Windows.
INSTANTIATE_TEST_SUITE_P(Posix, SameFile,
                         ::testing::Values(SameFileCase{"SymbolicLink", "soft.txt", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });
#endif

// Names are UTF-8; those with Czech letters must reach the file system intact (on Windows the
// narrow file functions would read them in the ANSI code page).
TEST(FileCommand, ConvertsFilesNamedWithCzechLetters) {
    ScratchDir dir;
    // The input is a copy under a Czech name, so the expected bytes are those of the plain
    // fixture.
    WriteBytes(dir / "měření.txt", ReadBytes(DataPath("ascii_two_lines.txt")));
    ScriptedHost host;
    PointConversion record;
    FileConversionRequest request{
        dir / "Výstup_čtvrtek.csv", dir / "měření.txt", InputLayout::Ascii, {}};
    EXPECT_EQ(RunFileConversion(request, record, host), FileConversionOutcome::Converted);
    EXPECT_EQ(ReadBytes(dir / "Výstup_čtvrtek.csv"), ReadBytes(DataPath("two_lines.out")));
    // Looks the file up through a path made from UTF-8, apart from the helper that read it above,
    // to show that the name on disk is the intended one.
    EXPECT_TRUE(std::filesystem::is_regular_file(dir.Path() / PathOf("Výstup_čtvrtek.csv")));

    // The output is there from the first run, so this second run asks, and the question must show
    // the Czech name unchanged.
    host.Answers = {false};
    EXPECT_EQ(RunFileConversion(request, record, host), FileConversionOutcome::Declined);
    ASSERT_EQ(host.Questions.size(), 1u);
    EXPECT_EQ(host.Questions[0].Text,
              "Soubor " + (dir / "Výstup_čtvrtek.csv") + " již existuje, chcete ho přepsat?");

    // A second name for the input, so the files can be recognised as one only by their identity
    // and not by their spelling. No new answer is scripted, as the refusal comes before the
    // question.
    std::filesystem::create_hard_link(dir.Path() / PathOf("měření.txt"),
                                      dir.Path() / PathOf("čtvrtek.txt"));
    request.OutputName = dir / "čtvrtek.txt";
    EXPECT_EQ(RunFileConversion(request, record, host), FileConversionOutcome::SameFile);
    EXPECT_EQ(ReadBytes(dir / "měření.txt"), ReadBytes(DataPath("ascii_two_lines.txt")));
}

TEST(FileCommand, FlushingEveryLineChangesNoByte) {
    // The window's command flushes every line (the conversion loop's tests show each line is in
    // the file before the next is read); the command line's buffered run writes the same bytes.
    ScratchDir dir;
    ScriptedHost host;
    PointConversion record;
    FileConversionRequest request = TwoLineRequest(dir);
    FileCommandSettings buffered;
    buffered.FlushEveryLine = false;
    // The buffered run goes first, into a folder without an output, so it needs no answer; the
    // second run replaces the file and does.
    EXPECT_EQ(RunFileConversion(request, record, host, buffered), FileConversionOutcome::Converted);
    const std::string once = ReadBytes(dir / "out.csv");
    host.Answers = {true};
    EXPECT_EQ(RunFileConversion(request, record, host), FileConversionOutcome::Converted);
    EXPECT_EQ(ReadBytes(dir / "out.csv"), once);
}

TEST(SkippedLinesMessage, ListsAtMostTwentyLines) {
    // The first argument holds the numbers to list and the second the count of all skipped lines.
    // The ending with the total appears when the count is larger than the list.
    EXPECT_EQ(SkippedLinesMessage({3}, 1), kSkippedPrefix + "3");
    EXPECT_EQ(SkippedLinesMessage({1, 5, 9}, 3), kSkippedPrefix + "1, 5, 9");
    std::vector<std::uint64_t> twenty;
    std::string listed;
    // Builds 2, 4 and so on up to 40, both as numbers and as the text expected for them.
    for (std::uint64_t i = 1; i <= 20; ++i) {
        twenty.push_back(i * 2);
        listed += (i > 1 ? ", " : "") + std::to_string(i * 2);
    }
    // The boundary: twenty of twenty gives the bare list, while twenty of twenty-one adds the
    // ellipsis and the total of 21.
    EXPECT_EQ(SkippedLinesMessage(twenty, 20), kSkippedPrefix + listed);
    EXPECT_EQ(SkippedLinesMessage(twenty, 21), kSkippedPrefix + listed + ", … (celkem 21)");
}

TEST(OutsideTableLinesMessage, ListsAtMostTwentyLinesAfterTheCoresText) {
    const std::string prefix = "Bod leží mimo oblast opravné tabulky ČÚZK – nepřevedené řádky: ";
    EXPECT_EQ(OutsideTableLinesMessage({4}, 1), prefix + "4");
    // Two numbers listed out of 25 get the ending too, so it depends on the count being larger
    // than the list and not on the list having reached twenty.
    EXPECT_EQ(OutsideTableLinesMessage({2, 3}, 25), prefix + "2, 3, … (celkem 25)");
}

TEST(FileCommand, CuzkMethodReportsPointsOutsideTheTableAfterTheBadLines) {
    ScratchDir dir;
    // Four lines of three kinds: the first and last can be converted, the second is well formed
    // but outside the table, and the third cannot be read.
    WriteBytes(dir / "in.txt",
               "1, 14.4213, 50.0875\nWien, 16.3738, 48.2082\nbad\n2, 16.6068, 49.1951\n");
    ScriptedHost host;
    PointConversion record;
    FileConversionRequest request{dir / "out.csv", dir / "in.txt", InputLayout::Ascii, {}};
    request.Method = ConversionMethod::Cuzk;
    EXPECT_EQ(RunFileConversion(request, record, host), FileConversionOutcome::LinesSkipped);
    EXPECT_EQ(host.Messages,
              (std::vector<std::string>{kSkippedPrefix + "3",
                                        "Bod leží mimo oblast opravné tabulky ČÚZK – nepřevedené "
                                        "řádky: 2"}));
    // The lines of Praha and Brno, with the vectors' S-JTSK values within their 0.1 mm.
    const std::string bytes = ReadBytes(dir / "out.csv");
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // The literal 1 and 2 in the pattern check the names of the points as well. All four numbers
    // are read only if the line of point 2 directly follows that of point 1.
    ASSERT_EQ(std::sscanf(bytes.c_str(), "1,%lf,%lf,\r\n2,%lf,%lf,\r\n", &x1, &y1, &x2, &y2), 4)
        << bytes;
    EXPECT_NEAR(x1, 1043009.534334, 1e-4);
    EXPECT_NEAR(y1, 742805.791228, 1e-4);
    EXPECT_NEAR(x2, 1160744.664173, 1e-4);
    EXPECT_NEAR(y2, 598248.945219, 1e-4);
    // The pattern above ignores whatever follows the second line, so the count of line breaks
    // makes sure that the two skipped lines left nothing in the output.
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 2);
}

}  // namespace
}  // namespace quelbex
