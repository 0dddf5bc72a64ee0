// quelbex-convert inverse and file --inverse, run as a program.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "fileconv/layouts.h"
#include "fileconv/readers/text_input.h"
#include "tests/cli/cli_runner.h"
#include "tests/fileconv/fixture_table.h"
#include "transform/angle.h"
#include "transform/inverse_conversion.h"
#include "transform/result_fields.h"

namespace {

using quelbex::Direction;
using quelbex::testing::CliTest;
using quelbex::testing::Data;
using quelbex::testing::Number;
using quelbex::testing::ReadBytes;
using quelbex::testing::RunResult;
using quelbex::testing::Split;
using quelbex::testing::WriteBytes;

// The values of the way back as the program shows them: angles in degrees.
std::vector<double> Expected(double x, double y) {
    // Runs the library's own conversion and lists its members in the order of
    // kInverseResultFields, the order in which the program prints them. The tests can therefore
    // pair output and expectation by index.
    quelbex::InverseConversion c;
    quelbex::ConvertInverse(c, x, y);
    std::vector<double> values;
    for (const quelbex::InverseResultField& field : quelbex::kInverseResultFields) {
        const double value = c.*field.Member;
        // Angles are held in radians but printed in degrees. The same conversion is applied here
        // and the result narrowed to double, because the callers compare for exact equality and
        // not within a tolerance.
        values.push_back(field.Unit == quelbex::ResultUnit::Radian
                             ? static_cast<double>(quelbex::RadiansToDegrees(value))
                             : value);
    }
    return values;
}

TEST_F(CliTest, InversePrintsTheTwelveValuesByName) {
    const RunResult run = Convert({"inverse", "1001120.1679404435", "738666.7817861433"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::vector<std::string> lines = Split(run.out, '\n');
    const std::vector<double> expected = Expected(1001120.1679404435, 738666.7817861433);
    // Stops the test before the loop when the count differs, since the loop uses one index for the
    // lines, the expected values and the field table.
    ASSERT_EQ(lines.size(), quelbex::kInverseResultFields.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::vector<std::string> cells = Split(lines[i], '\t');
        ASSERT_EQ(cells.size(), 2u) << lines[i];
        EXPECT_EQ(cells[0], quelbex::kInverseResultFields[i].Name);
        // shortest round-trip text: reads back as exactly the computed double
        EXPECT_EQ(Number(cells[1]), expected[i]) << lines[i];
    }
    // the default point of the forward conversion comes back
    EXPECT_EQ(Split(lines[10], '\t')[0], "LatWgs");
    // 1e-10 of a degree is about 0.01 mm on the ground, so this is a check of the conversion
    // itself; the loop above shows just that the program prints what the library computes.
    EXPECT_NEAR(Number(Split(lines[10], '\t')[1]), 50.465671925, 1e-10);
    EXPECT_EQ(Split(lines[11], '\t')[0], "LonWgs");
    EXPECT_NEAR(Number(Split(lines[11], '\t')[1]), 14.3986261361111, 1e-10);
}

TEST_F(CliTest, InverseReadsEveryNotation) {
    const std::string xy = Convert({"inverse", "1050538.64", "568991.00"}).out;
    // The output is the reference for the calls below. Without this check, calls that all fail
    // with empty output would compare as equal.
    ASSERT_NE(xy, "");
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"inverse", "568991.00", "1050538.64"},
          std::vector<std::string>{"inverse", "-568991.00", "-1050538.64"},
          std::vector<std::string>{"inverse", "--", "-1050538.64", "-568991"}}) {
        // The three calls change the order, the signs and the decimals of one pair: Y first, Y
        // first with both signs negative, then X first behind "--". Negative numbers are taken
        // with and without "--", and none of it may change a byte of the output.
        const RunResult run = Convert(args);
        EXPECT_EQ(run.status, 0) << args[1];
        EXPECT_EQ(run.out, xy) << args[1];
    }
    // KrovakX and KrovakY are the pair as understood: positive, X first
    EXPECT_EQ(xy.substr(0, xy.find('\n', xy.find('\n') + 1) + 1),
              "KrovakX\t1050538.64\nKrovakY\t568991\n");
}

TEST_F(CliTest, InverseReadsThePairAsPeoplePasteIt) {
    // The plain call fixes the expected bytes; the others spell the same two numbers with labels,
    // decimal commas, a semicolon or blanks between thousands.
    const std::string exact = Convert({"inverse", "1001120.17", "738666.78"}).out;
    ASSERT_NE(exact, "");
    const std::vector<std::vector<std::string>> calls = {
        {"inverse", "Y: 738666,78, X: 1001120,17"},
        {"inverse", "X", "=", "1001120.17", "Y", "=", "738666.78"},
        {"inverse", "-738 666.78 -1 001 120.17"},
        {"inverse", "--", "-738", "666.78", "-1", "001", "120.17"},
        {"inverse", "1001120,17", "738666,78"},
        {"inverse", "738666,78; 1001120,17"},
    };
    for (const auto& call : calls) {
        // The pair may come as one argument or be spread over several, as a shell splits an
        // unquoted paste: "-738", "666.78", "-1", "001", "120.17" must be joined again to
        // -738666.78 and -1001120.17.
        const RunResult run = Convert(call);
        EXPECT_EQ(run.status, 0) << call[1] << run.err;
        EXPECT_EQ(run.out, exact) << call[1];
    }
    // the same texts as lines of standard input
    WriteBytes(At("pasted.txt"), "Y: 738666,78, X: 1001120,17\n-738 666.78 -1 001 120.17\n");
    // In a stream each line is one pair, so a line with blanks inside its numbers, five words in
    // all, must still give a single row.
    const RunResult stream = Convert({"inverse", "-"}, At("pasted.txt"));
    EXPECT_EQ(stream.status, 0) << stream.err;
    EXPECT_EQ(Split(stream.out, '\n').size(), 2u);
}

TEST_F(CliTest, InverseReadsPairsFromStandardInputAndReportsBadLines) {
    WriteBytes(At("pairs.txt"),
               "1001120.1679404435 738666.7817861433\r\n"
               "X Y\n"
               "-568991, -1050538.64\n"
               "\n"
               "1001120 -738666\n"
               "100 200\n"
               "1001120.1679404435\t738666.7817861433 extra\n"
               "568991.00,1050538.64");
    const RunResult run = Convert({"inverse", "-"}, At("pairs.txt"));
    // Skipped lines give 1 even though other rows were written; 2 is kept for calls that are
    // refused as a whole.
    EXPECT_EQ(run.status, 1);
    const std::vector<std::string> lines = Split(run.out, '\n');
    ASSERT_EQ(lines.size(), 3u) << run.out;
    const std::vector<std::vector<double>> expected = {
        Expected(1001120.1679404435, 738666.7817861433), Expected(1050538.64, 568991),
        Expected(1050538.64, 568991)};
    // Rows 2 and 3 come from "-568991, -1050538.64" and "568991.00,1050538.64". Both must equal
    // the conversion of X 1050538.64 and Y 568991 exactly, whatever the signs and separators.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::vector<std::string> cells = Split(lines[i], '\t');
        ASSERT_EQ(cells.size(), expected[i].size()) << lines[i];
        for (std::size_t j = 0; j < cells.size(); ++j) {
            EXPECT_EQ(Number(cells[j]), expected[i][j]) << lines[i];
        }
    }
    EXPECT_EQ(
        run.err,
        "quelbex-convert inverse: řádek 2 není dvojice souřadnic S-JTSK „A B“ (za označením X "
        "chybí číslo), vynechán: X Y\n"
        "quelbex-convert inverse: řádek 5: souřadnice S-JTSK mají různá znaménka, vynechán: "
        "1001120 -738666\n"
        "quelbex-convert inverse: řádek 6: souřadnice leží mimo oblast S-JTSK (X od 890 000 "
        "do 1 380 000 m, Y od 140 000 do 970 000 m), vynechán: 100 200\n"
        "quelbex-convert inverse: řádek 7 není dvojice souřadnic S-JTSK „A B“ (neznámý znak "
        "„e“), vynechán: 1001120.1679404435\t738666.7817861433 extra\n");

    // An empty input has no bad line, so it counts as success with nothing printed.
    const RunResult good = Convert({"inverse", "-"}, Data("empty.txt"));
    EXPECT_EQ(good.status, 0);
    EXPECT_EQ(good.out, "");
    EXPECT_EQ(good.err, "");
}

TEST_F(CliTest, InverseWrongCallsExitWithTwoAndAUsage) {
    // The pairs fail for different reasons. With X from 890 000 to 1 380 000 m, "X: 738666 Y:
    // 1001120" contradicts its labels, and 738666 twice leaves no number that can be X. The file
    // calls combine options that exclude each other or need --inverse. The pair 100 200, merely
    // skipped in a stream, is a wrong call when given as arguments.
    const std::vector<std::vector<std::string>> calls = {
        {"inverse"},
        {"inverse", "1001120"},
        {"inverse", "1001120", "738666", "0"},
        {"inverse", "1001120,5,738666"},
        {"inverse", "X: 738666 Y: 1001120"},
        {"inverse", "1001120 738666 250"},
        {"inverse", "1001120", "-738666"},
        {"inverse", "100", "200"},
        {"inverse", "738666", "738666"},
        {"inverse", "--layout", "ascii", "-"},
        {"file", "--inverse", "--layout", "gpx", "a", "b"},
        {"file", "--layout", "points", "a", "b"},
        {"file", "--inverse", "--output-format", "points", "a", "b"},
        {"file", "--output-format", "points", "--header", "a", "b"},
        {"file", "--output-format", "points", "--columns", "planar", "a", "b"},
        {"file", "--output-format", "points", "--separator", "tab", "a", "b"},
        {"file", "--inverse", "--third-quadrant", "a", "b"},
        {"file", "--inverse", "--columns", "planar,,wgs", "a", "b"},
        {"file", "--inverse", "--columns", "-xkrov", "a", "b"},
        {"file", "--output-format", "gpx", "a", "b"},
        {"file", "--inverse", "--output-format", "kml", "a", "b"},
        {"file", "--inverse", "--output-format", "gpx", "--header", "a", "b"},
        {"file", "--inverse", "--output-format", "gpx", "--columns", "wgs", "a", "b"},
    };
    for (const auto& call : calls) {
        const RunResult run = Convert(call);
        std::string shown;
        for (const auto& word : call) {
            shown += word + " ";
        }
        // The text of the call goes with each check, because one loop runs them all. rfind with
        // position 0 matches at the start alone, so the error has to begin with the program's
        // name, here without the mode that the messages about stream lines carry.
        EXPECT_EQ(run.status, 2) << shown;
        EXPECT_EQ(run.out, "") << shown;
        EXPECT_EQ(run.err.rfind("quelbex-convert: ", 0), 0u) << shown;
        EXPECT_NE(run.err.find("Použití"), std::string::npos) << shown;
    }
}

// The surveyor's coordinate list back to WGS84 and forward again: the same Y X to the
// centimetre, the point numbers and the rest of each line kept.
TEST_F(CliTest, ACoordinateListGoesBackAndForthToTheSameYX) {
    // The lines differ on purpose: blanks or tabs between columns, a decimal comma with negative
    // signs, with and without a height or a code. Coordinates such as 739999.99 and 1050000.01
    // would show an error of a centimetre in many digits at once.
    const std::string list =
        "4001  738666.78  1001120.17  250.31  ZB kostel\n"
        "4002\t-568991,00\t-1050538,64\t301,5\n"
        "4003 568991.00 1050538.64\n"
        "4004 739999.99 1050000.01 H\n"
        "4005 450123.45 1200000.05\n";
    WriteBytes(At("seznam.txt"), list);
    RunResult run = Convert({"file", "--inverse", "--layout", "points", "seznam.txt", "wgs.txt"});
    ASSERT_EQ(run.status, 0) << run.err;
    // The intermediate file holds nine decimals of a degree, a rounding of about 0.05 mm at most.
    // That is far below the 5 mm that would move the second decimal, so the centimetres must come
    // back the same.
    run = Convert({"file", "--output-format", "points", "wgs.txt", "zpet.txt"});
    ASSERT_EQ(run.status, 0) << run.err;
    // The coordinates are rewritten with a point, positive and in fixed columns, while the rest of
    // the line is copied as text: "301,5" keeps its comma and "250.31  ZB kostel" its two blanks.
    EXPECT_EQ(ReadBytes(At("zpet.txt")),
              "4001        738666.78  1001120.17 250.31  ZB kostel\r\n"
              "4002        568991.00  1050538.64 301,5\r\n"
              "4003        568991.00  1050538.64\r\n"
              "4004        739999.99  1050000.01 H\r\n"
              "4005        450123.45  1200000.05\r\n");
    // and the list written reads as the layout again
    run = Convert({"file", "--inverse", "--layout", "points", "zpet.txt", "wgs2.txt"});
    EXPECT_EQ(run.status, 0) << run.err;
    // Both files come from the same points, once from the list as typed and once from the list as
    // written, so their coordinates must agree as text.
    const std::vector<std::string> first = Split(ReadBytes(At("wgs.txt")), '\n');
    const std::vector<std::string> second = Split(ReadBytes(At("wgs2.txt")), '\n');
    ASSERT_EQ(second.size(), first.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        // id, longitude and latitude; the rest lost the blanks that padded its columns
        const std::vector<std::string> a = Split(first[i], ',');
        const std::vector<std::string> b = Split(second[i], ',');
        // The vectors need three cells each before begin() + 3 may be formed below.
        ASSERT_GE(a.size(), 3u);
        ASSERT_GE(b.size(), 3u);
        EXPECT_EQ(std::vector(b.begin(), b.begin() + 3), std::vector(a.begin(), a.begin() + 3));
    }
}

// The way back's table, as the file command's tests run it, through the program (buffered: the
// records go two at a time).
using FixtureCase = quelbex::testing::FixtureRow;

// Joins the fixture that runs the program with a table row as parameter, so each row of the table
// becomes a test of its own.
class InverseFixtureFiles : public CliTest, public ::testing::WithParamInterface<FixtureCase> {};

TEST_P(InverseFixtureFiles, GiveTheExpectedBytesAndExitStatus) {
    // Builds the command line from the row: its options translated to arguments, then the layout
    // unless the column holds "-", then input and output. The relative result.txt is written in
    // the test's scratch directory, where At finds it.
    const FixtureCase& c = GetParam();
    std::vector<std::string> args = {"file"};
    for (const std::string& option :
         quelbex::testing::CommandLineOptions(c.Options, Direction::Inverse)) {
        args.push_back(option);
    }
    if (c.Layout != "-") {
        args.insert(args.end(), {"--layout", c.Layout});
    }
    args.insert(args.end(), {Data(c.Input), "result.txt"});
    const RunResult run = Convert(args);
    EXPECT_EQ(ReadBytes(At("result.txt")), ReadBytes(Data(c.Expected)));
    EXPECT_EQ(run.out, "");
    // A "-" in this column means that no line may be skipped. Any other text is the list of line
    // numbers just as the message prints it, and the status must then be 1 although the result
    // file is still complete for the good lines.
    if (c.Skipped == "-") {
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, "");
    } else {
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "quelbex-convert: Řádky s chybným formátem nebyly převedeny: " +
                               c.Skipped + "\n");
    }
}

// The rows are named by their index because gtest wants unique names made of letters, digits and
// underscores, which paths and options in a table would break.
INSTANTIATE_TEST_SUITE_P(
    Table, InverseFixtureFiles,
    ::testing::ValuesIn(quelbex::testing::LoadFixtureTable(Data("inverse_cases.tsv"))),
    [](const auto& info) { return std::to_string(info.index); });

TEST_F(CliTest, FileInverseUsesTheStandardStreamsAndTheWgsColumnsByDefault) {
    // Without --layout, --columns or file names, the defaults and both standard streams are tested
    // together. The input with CRLF line ends must give the same bytes as the other input further
    // down, since both are compared with one expected file.
    RunResult run = Convert({"file", "--inverse", "-", "-"}, Data("inverse_notations_crlf.txt"));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, ReadBytes(Data("inverse_notations.out")));

    // An output file that exists is protected: the call ends with 2 and the old content must
    // survive. The same call with --force replaces it.
    WriteBytes(At("out.txt"), "keep me");
    run = Convert({"file", "--inverse", "-", "out.txt"}, Data("inverse_notations.txt"));
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(ReadBytes(At("out.txt")), "keep me");
    run = Convert({"file", "--inverse", "--force", "-", "out.txt"}, Data("inverse_notations.txt"));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(ReadBytes(At("out.txt")), ReadBytes(Data("inverse_notations.out")));
}

// What a layout's reader makes of a file: id, longitude, latitude per record.
struct ReadPoint {
    std::string Id;
    double Longitude, Latitude;
};

std::vector<ReadPoint> ReadPoints(const std::string& path, const std::string& layoutName) {
    std::ifstream stream(path, std::ios::binary);
    // The stream, the input over it and the record source are declared in this order so that they
    // are destroyed in reverse, the reader before what it reads from.
    quelbex::TextInput input(stream);
    const std::unique_ptr<quelbex::RecordSource> records =
        quelbex::FindLayout(layoutName)->Open(input);
    std::vector<ReadPoint> points;
    quelbex::PointRecord r;
    // Next is called until End. A status that is neither End nor Record is passed over, so bad
    // records are left out of the result and do not stop the reading.
    for (quelbex::RecordStatus status; (status = records->Next(r)) != quelbex::RecordStatus::End;) {
        if (status == quelbex::RecordStatus::Record) {
            // One record object serves all calls of Next, so the id is copied into a string that
            // the point owns before the next call refills it.
            points.push_back({std::string(r.Id), r.Longitude, r.Latitude});
        }
    }
    return points;
}

// Forward then back on every fixture file of the forward table: the input's coordinates come back
// within the nine printed decimals (the way back itself is good to 1e-11 deg, the forward's six
// decimals of metres to 1e-11 deg).
TEST_F(CliTest, FileForwardThenBackReturnsTheInputCoordinates) {
    // Half a unit of the ninth decimal, plus 1e-11 for each of the two errors named above: 5.2e-10
    // of a degree in all.
    constexpr double kPrinted = 0.5e-9 + 2e-11;
    std::size_t compared = 0;
    for (const quelbex::testing::FixtureRow& row :
         quelbex::testing::LoadFixtureTable(Data("cases.tsv"))) {
        // The way back needs the S-JTSK pair in its input, so rows that ask for other columns or
        // further options are left out.
        if (row.Options != "planar") {
            continue;
        }
        const std::string input = Data(row.Input);
        // Both files are written anew for each row, hence --force here and in the call back. The
        // original is read with the row's own layout, the returned file as ascii, the form that
        // the way back writes by default.
        Convert({"file", "--force", "--layout", row.Layout, input, "forward.csv"});
        const RunResult back = Convert({"file", "--inverse", "--force", "forward.csv", "back.txt"});
        EXPECT_EQ(back.status, 0) << row.Input << ": " << back.err;
        const std::vector<ReadPoint> original = ReadPoints(input, row.Layout);
        const std::vector<ReadPoint> returned = ReadPoints(At("back.txt"), "ascii");
        // ReadPoints drops bad records from the original, so the sizes agree when the program
        // skipped the same ones. The check also keeps the shared index below within both vectors.
        ASSERT_EQ(returned.size(), original.size()) << row.Input;
        for (std::size_t i = 0; i < original.size(); ++i) {
            EXPECT_EQ(returned[i].Id, original[i].Id) << row.Input;
            EXPECT_NEAR(returned[i].Longitude, original[i].Longitude, kPrinted) << row.Input;
            EXPECT_NEAR(returned[i].Latitude, original[i].Latitude, kPrinted) << row.Input;
            ++compared;
        }
    }
    // Guards against a test that passes because it compared nothing, for instance when no row has
    // exactly the options "planar".
    EXPECT_GT(compared, 20u);
}

// The way back's default result is an ASCII point file: converted forward again it gives the
// S-JTSK pair it came from, within the 0.1 mm of nine decimals of a degree.
TEST_F(CliTest, FileInverseOutputConvertsForwardAgain) {
    Convert({"file", "--inverse", Data("inverse_notations.txt"), "wgs.txt"});
    const RunResult forward = Convert({"file", "--columns", "planar", "wgs.txt", "-"});
    EXPECT_EQ(forward.status, 0) << forward.err;
    const std::vector<std::string> lines = Split(forward.out, '\n');
    // X stands first in these pairs, as in cells 1 and 2 of the output; cell 0 is the id. The
    // first four records are one point in different notations, so they must all land on the same
    // pair.
    const std::vector<std::pair<double, double>> expected = {{1001120.168, 738666.782},
                                                             {1001120.168, 738666.782},
                                                             {1001120.168, 738666.782},
                                                             {1001120.168, 738666.782},
                                                             {1050538.64, 568991.00}};
    ASSERT_EQ(lines.size(), expected.size()) << forward.out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::vector<std::string> cells = Split(lines[i], ',');
        ASSERT_GE(cells.size(), 3u) << lines[i];
        EXPECT_NEAR(Number(cells[1]), expected[i].first, 1e-4) << lines[i];
        EXPECT_NEAR(Number(cells[2]), expected[i].second, 1e-4) << lines[i];
    }
}

// GPX for a receiver, read back by the forward conversion's GPX layout: the same points, names
// and S-JTSK pairs within the 0.1 mm of nine decimals.
TEST_F(CliTest, FileInverseGpxReadsBackThroughTheGpxLayout) {
    RunResult run = Convert({"file", "--inverse", "--output-format", "gpx", "-", "points.gpx"},
                            Data("inverse_notations.txt"));
    EXPECT_EQ(run.status, 0) << run.err;
    // The bytes are compared before the file is read back, so a change in the written form shows
    // up even if the program's own reader would still accept it.
    EXPECT_EQ(ReadBytes(At("points.gpx")), ReadBytes(Data("inverse_notations.gpx")));
    run = Convert({"file", "--layout", "gpx", "points.gpx", "-"});
    EXPECT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> lines = Split(run.out, '\n');
    const std::vector<std::pair<double, double>> expected = {{1001120.168, 738666.782},
                                                             {1001120.168, 738666.782},
                                                             {1001120.168, 738666.782},
                                                             {1001120.168, 738666.782},
                                                             {1050538.64, 568991.00}};
    ASSERT_EQ(lines.size(), expected.size()) << run.out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::vector<std::string> cells = Split(lines[i], ',');
        ASSERT_GE(cells.size(), 3u) << lines[i];
        // The names of the points are their numbers, 1 to 5, so this proves that both the names
        // and the order survive the way through GPX.
        EXPECT_EQ(cells[0], std::to_string(i + 1));
        EXPECT_NEAR(Number(cells[1]), expected[i].first, 1e-4) << lines[i];
        EXPECT_NEAR(Number(cells[2]), expected[i].second, 1e-4) << lines[i];
    }

    // bad lines are reported as in the text output, the rest still makes a whole GPX file
    run = Convert({"file", "--inverse", "--output-format=gpx", Data("inverse_bad.txt"), "-"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err,
              "quelbex-convert: Řádky s chybným formátem nebyly převedeny: 1, 3, 4, 5, 6, 8, 9\n");
    // The last eight characters, six of the closing tag and two of the line end, show that the
    // file was finished in spite of the skipped lines.
    EXPECT_EQ(run.out.substr(run.out.size() - 8), "</gpx>\r\n");
}

// Takes the example out of the help text and runs it, so that the help and the program cannot
// drift apart unnoticed.
TEST_F(CliTest, FileHelpConvertsItsInverseExample) {
    const RunResult help = Convert({"file", "--help"});
    ASSERT_EQ(help.status, 0);
    // "a soubor jtsk.txt s řádkem", the line, "příkaz", the command
    const std::vector<std::string> lines = Split(help.out, '\n');
    std::size_t at = 0;
    // The bound is tested before the line is read. If the text is not found, the index ends at the
    // number of lines and the check below fails, before any of the three following lines is used.
    while (at < lines.size() && lines[at].rfind("a soubor jtsk.txt", 0) != 0) {
        ++at;
    }
    ASSERT_LT(at + 3, lines.size());
    ASSERT_EQ(lines[at + 3], "  quelbex-convert file --inverse jtsk.txt wgs84.txt");
    // The example line is shown with an indent of two blanks, which is cut off here, and gets back
    // the line end that Split removed.
    WriteBytes(At("jtsk.txt"), lines[at + 1].substr(2) + "\n");
    const RunResult run = Convert({"file", "--inverse", "jtsk.txt", "wgs84.txt"});
    EXPECT_EQ(run.status, 0) << run.err;
    // The single record holds the number 1, the longitude, the latitude and an empty last column,
    // hence the comma before the line end.
    EXPECT_EQ(ReadBytes(At("wgs84.txt")), "1,14.398626133,50.465671924,\r\n");
}

}  // namespace
