// The stream level: the fixture tables converted from bytes in memory into memory, with no file
// opened, give the same bytes and messages as the file command.
#include "fileconv/stream_conversion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture_table.h"
#include "test_support.h"

namespace quelbex {
namespace {

using testing::DataPath;
using testing::ReadBytes;

// Only told, never asked: the stream level has no file to ask about.
class Messages : public MessageHost {
  public:
    // Keeps the texts in the order they arrive, so a test can compare the whole list and notice an
    // extra, missing or reordered message.
    void ShowMessage(const std::string& text) override { Shown.push_back(text); }
    std::vector<std::string> Shown;
};

// One row of either fixture table, turned into a request. Input and Expected are file names under
// the data folder, not contents. Skipped is "-" when no line is skipped, otherwise the text that
// ends the message about skipped lines.
struct StreamCase {
    std::string Input;
    ConversionRequest Request;
    std::string Expected;
    std::string Skipped;
};

// GoogleTest finds this by argument-dependent lookup and prints the input's name for a failing
// case instead of the raw bytes of the struct.
void PrintTo(const StreamCase& c, std::ostream* os) {
    *os << c.Input;
}

// Joins both tables into one list, forward rows first. A case's index is its place in this joined
// list and becomes part of the test name, so adding a forward row renumbers the inverse ones.
std::vector<StreamCase> LoadCases() {
    std::vector<StreamCase> cases;
    for (const testing::FixtureRow& row : testing::LoadFixtureTable(DataPath("cases.tsv"))) {
        ConversionRequest request;
        request.Layout = testing::LayoutOf(row);
        request.Options = testing::OptionsFromWords(row.Options);
        request.Format = testing::FormatOf(row);
        request.Method = testing::MethodOf(row);
        request.Heights = testing::HasWord(row, testing::kHeightsWord);
        cases.push_back({row.Input, request, row.Expected, row.Skipped});
    }
    for (const testing::FixtureRow& row :
         testing::LoadFixtureTable(DataPath("inverse_cases.tsv"))) {
        ConversionRequest request;
        // Rows of this table set the direction and InverseLayout, and leave Layout and Format at
        // their defaults. The direction is also passed on when the option words are read.
        request.Direction = Direction::Inverse;
        request.InverseLayout = testing::InverseLayoutOf(row);
        request.Options = testing::OptionsFromWords(row.Options, Direction::Inverse);
        request.Method = testing::MethodOf(row);
        request.Heights = testing::HasWord(row, testing::kHeightsWord);
        cases.push_back({row.Input, request, row.Expected, row.Skipped});
    }
    return cases;
}

// One record after another, and in small blocks on two threads, as a long file would go.
struct BlockRun {
    // A null Blocks stands for the run that takes one record after another.
    const char* Name;
    const BlockSettings* Blocks;
};
const BlockSettings kSmallBlocks{2, 64};

class StreamFixtures : public ::testing::TestWithParam<StreamCase> {};

TEST_P(StreamFixtures, GiveTheFileCommandsBytesAndMessages) {
    const StreamCase& c = GetParam();
    // Declared outside the loop because each TextInput is built from a view of this string, which
    // has to outlive it.
    const std::string input = ReadBytes(DataPath(c.Input));
    // Both runs are held to the same expected file and messages, so work split into blocks has to
    // come out in input order. Input, output, host and record are made anew for each run, and
    // nothing carries over from the first to the second.
    for (const BlockRun run :
         {BlockRun{"one by one", nullptr}, BlockRun{"in blocks", &kSmallBlocks}}) {
        SCOPED_TRACE(run.Name);
        TextInput in{std::string_view(input)};
        ResultOutput out{ByteBuffer{}};
        Messages host;
        PointConversion record;
        const FileConversionOutcome outcome =
            ConvertStream(c.Request, in, out, host, record, run.Blocks);
        const ByteBuffer bytes = out.TakeBytes();
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), ReadBytes(DataPath(c.Expected)));
        if (c.Skipped == "-") {
            EXPECT_EQ(outcome, FileConversionOutcome::Converted);
            EXPECT_TRUE(host.Shown.empty());
        } else {
            EXPECT_EQ(outcome, FileConversionOutcome::LinesSkipped);
            // The list has one element: all skipped lines are told in a single message, not one
            // message per line.
            EXPECT_EQ(host.Shown, std::vector<std::string>{
                                      "Řádky s chybným formátem nebyly převedeny: " + c.Skipped});
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Tables, StreamFixtures, ::testing::ValuesIn(LoadCases()),
                         [](const auto& info) {
                             // Test names have to be unique and may hold only letters, digits and
                             // underscores. The index keeps two rows with the same input apart:
                             // index 3 with "a.csv" gives "3_a_csv".
                             std::string name = std::to_string(info.index) + "_" + info.param.Input;
                             for (char& ch : name) {
                                 // The cast matters for UTF-8 names: std::isalnum is undefined for
                                 // a negative char other than EOF.
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) {
                                     ch = '_';
                                 }
                             }
                             return name;
                         });

// A refused request is told and writes nothing: the checks come before any byte is read.
TEST(StreamConversion, RefusesWhatTheFileCommandRefusesBeforeReading) {
    struct Refusal {
        const char* Name;
        ConversionRequest Request;
        FileConversionOutcome Outcome;
        std::string Message;
    };
    ConversionRequest gpxForward;
    gpxForward.Layout = InputLayout::Ascii;
    gpxForward.Format = OutputFormat::Gpx;
    ConversionRequest listBack;
    listBack.Direction = Direction::Inverse;
    listBack.Format = OutputFormat::SurveyorPoints;
    ConversionRequest publishedHeights;
    publishedHeights.Layout = InputLayout::Ascii;
    publishedHeights.Heights = true;
    // Starts as a copy, so Heights stays true. With the method set to Cuzk the previous refusal no
    // longer applies, which leaves the GPX input as the reason.
    ConversionRequest gpxHeights = publishedHeights;
    gpxHeights.Layout = InputLayout::Gpx;
    gpxHeights.Method = ConversionMethod::Cuzk;
    const ConversionRequest noLayout;
    const Refusal refusals[] = {
        {"GPX forward", gpxForward, FileConversionOutcome::NoSuchFormat,
         "Výstup GPX je možný jen při převodu S-JTSK → WGS84"},
        {"list back", listBack, FileConversionOutcome::NoSuchFormat,
         "Seznam souřadnic je možný jen při převodu WGS84 → S-JTSK"},
        {"published heights", publishedHeights, FileConversionOutcome::NoHeights, kHeightsNeedCuzk},
        {"GPX heights", gpxHeights, FileConversionOutcome::NoHeights, kNoHeightsFromGpx},
        {"no layout", noLayout, FileConversionOutcome::NoLayout, "Vyber formát vstupního souboru"},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.Name);
        const std::string input = "1,50,14\r\n";
        TextInput in{std::string_view(input)};
        ResultOutput out{ByteBuffer{}};
        Messages host;
        PointConversion record;
        EXPECT_EQ(ConvertStream(r.Request, in, out, host, record), r.Outcome);
        EXPECT_EQ(host.Shown, std::vector<std::string>{r.Message});
        EXPECT_TRUE(out.TakeBytes().empty());
        // The input holds a single line. Had the refused call taken it, NextLine would return
        // false here.
        std::string_view line;
        EXPECT_TRUE(in.NextLine(line)) << "the input was not read";
    }
}

}  // namespace
}  // namespace quelbex
