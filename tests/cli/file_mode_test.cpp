// quelbex-convert file, run as a program on real files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "fileconv/stream_conversion.h"
#include "tests/cli/cli_runner.h"
#include "tests/fileconv/fixture_table.h"

namespace {

namespace fs = std::filesystem;
using quelbex::testing::CliTest;
using quelbex::testing::Data;
using quelbex::testing::PathOf;
using quelbex::testing::ReadBytes;
using quelbex::testing::RunResult;
using quelbex::testing::Utf8Of;
using quelbex::testing::WriteBytes;

// The same table as the file command's tests, through the program's options.
using FixtureCase = quelbex::testing::FixtureRow;

// Runs quelbex-convert through CliTest::Convert and holds its exit status, both output streams and
// the files it leaves against fixtures. Two tables, cases.tsv and refused.tsv, feed the
// parameterized suites, while the single tests write their own inputs into the scratch folder. The
// exit status runs through all of it: 0 when the lines were converted, 1 when some were skipped
// and the rest still written, 2 when the call or its files were refused. Relative names such as
// result.csv work because Convert changes into the scratch folder first; At gives the full path of
// the same file for reading it back. Later runs within a test often build on files left by earlier
// ones, so their order matters.
std::vector<FixtureCase> LoadCases() {
    return quelbex::testing::LoadFixtureTable(quelbex::testing::DataPath("cases.tsv"));
}

// GoogleTest hands out one table row for each instance through GetParam, and CliTest adds a
// scratch folder of its own, so result.csv from one row can't be met by the next.
class FixtureFiles : public CliTest, public ::testing::WithParamInterface<FixtureCase> {};

// The bytes are compared before the status is looked at, because a run that skips lines must still
// write the lines it could convert. Standard output has to stay empty in both cases, since the
// result goes to a named file.
TEST_P(FixtureFiles, GiveTheExpectedBytesAndExitStatus) {
    const FixtureCase& c = GetParam();
    std::vector<std::string> args = {"file", "--layout", c.Layout};
    // A row keeps its options in one cell; CommandLineOptions turns that cell into separate words,
    // which Convert then quotes one by one.
    for (const std::string& option : quelbex::testing::CommandLineOptions(c.Options)) {
        args.push_back(option);
    }
    args.insert(args.end(), {Data(c.Input), "result.csv"});
    const RunResult run = Convert(args);
    EXPECT_EQ(ReadBytes(At("result.csv")), ReadBytes(Data(c.Expected)));
    EXPECT_EQ(run.out, "");
    // A "-" in the Skipped column stands for a row without skipped lines. Other text there is
    // copied to the end of the expected message as it is, so the cell must be spelled just as the
    // program prints it.
    if (c.Skipped == "-") {
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, "");
    } else {
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "quelbex-convert: Řádky s chybným formátem nebyly převedeny: " +
                               c.Skipped + "\n");
    }
}

// The index serves as the test's name because GoogleTest accepts only letters, digits and
// underscores there and wants names unique; file names with dots would be rejected. The first row
// becomes Table/FixtureFiles.GiveTheExpectedBytesAndExitStatus/0, so inserting a row renumbers
// those after it.
INSTANTIATE_TEST_SUITE_P(Table, FixtureFiles, ::testing::ValuesIn(LoadCases()),
                         [](const auto& info) { return std::to_string(info.index); });

// Kept apart from FixtureFiles because its rows have another type, with a whole message in place
// of options and a list of skipped lines.
class RefusedFiles : public CliTest,
                     public ::testing::WithParamInterface<quelbex::testing::RefusedRow> {};

// Exit 2 doesn't end the check: result.csv is compared as well, so what a refused conversion
// leaves in its output is fixed by the table too.
TEST_P(RefusedFiles, ExitWithTwoAndTheMessage) {
    const quelbex::testing::RefusedRow& c = GetParam();
    const RunResult run = Convert({"file", "--layout", c.Layout, Data(c.Input), "result.csv"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "quelbex-convert: " + c.Message + "\n");
    EXPECT_EQ(ReadBytes(At("result.csv")), ReadBytes(Data(c.Expected)));
}

INSTANTIATE_TEST_SUITE_P(
    Table, RefusedFiles,
    ::testing::ValuesIn(quelbex::testing::LoadRefusedTable(Data("refused.tsv"))),
    [](const auto& info) { return std::to_string(info.index); });

// The second argument of Convert is the file redirected to standard input, so the program itself
// sees just the two dashes and no file name.
TEST_F(CliTest, ReadsStandardInputAndWritesStandardOutput) {
    RunResult run = Convert({"file", "-", "-"}, Data("ascii_crlf.txt"));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, ReadBytes(Data("two_lines.out")));
    EXPECT_EQ(run.err, "");

    // A dash may stand for one side alone: here the input is redirected while the output is a
    // named file. The layout is also joined to its option by an equals sign, where the table rows
    // pass it as a separate word.
    run = Convert({"file", "--layout=waypoint", "-", "out.csv"}, Data("waypoint_three.txt"));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(ReadBytes(At("out.csv")), ReadBytes(Data("waypoint_three.out")));
}

// The ČÚZK method as a user runs it: the vectors' first point, and Wien, outside the office's
// table, refused in each of the three ways of giving points.
TEST_F(CliTest, CuzkMethodConvertsTheFirstVectorAndRefusesVienna) {
    RunResult run = Convert({"point", "--method", "cuzk", "50.465671925", "14.3986261361111"});
    ASSERT_EQ(run.status, 0) << run.err;
    // The label is searched for with its tab, eight characters in all, so x + 8 is where the
    // number begins; std::stod then stops at the end of that line. Both positions are asserted
    // first, because adding 8 to npos would wrap round to a small offset and read some other text.
    const std::size_t x = run.out.find("KrovakX\t");
    const std::size_t y = run.out.find("KrovakY\t");
    ASSERT_NE(x, std::string::npos);
    ASSERT_NE(y, std::string::npos);
    EXPECT_NEAR(std::stod(run.out.substr(x + 8)), 1001120.056608, 1e-4);
    EXPECT_NEAR(std::stod(run.out.substr(y + 8)), 738666.732107, 1e-4);

    const std::string outside = "Bod leží mimo oblast opravné tabulky ČÚZK";
    // A single point given as arguments leaves nothing to convert once it is refused, hence exit 2
    // and an empty output, unlike the streams below, which go on with their other lines and end
    // with 1.
    run = Convert({"point", "--method=cuzk", "48.2082", "16.3738"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "quelbex-convert point: " + outside + "\n");

    WriteBytes(At("points.txt"), "50.0875 14.4213\n48.2082 16.3738\n");
    run = Convert({"point", "-", "--method", "cuzk"}, At("points.txt"));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1);
    EXPECT_EQ(run.err, "quelbex-convert point: řádek 2: " + outside + ", vynechán\n");

    // Now the refused line comes first. The output must begin with Praha right away, which shows
    // that Wien leaves neither a partial row nor an empty line, and that the conversion goes on
    // after a refusal.
    WriteBytes(At("in.txt"), "Wien, 16.3738, 48.2082\nPraha, 14.4213, 50.0875\n");
    run = Convert({"file", "--method", "cuzk", "in.txt", "-"});
    EXPECT_EQ(run.status, 1);
    // Searching backwards from position 0 can match only at the start, so this is a "begins with"
    // test; a match further on would give npos.
    EXPECT_EQ(run.out.rfind("Praha,1043009.53433", 0), 0u) << run.out;
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1);
    EXPECT_EQ(run.err, "quelbex-convert: " + outside + " – nepřevedené řádky: 1\n");

    // Without the option the published parameters convert anything, as before.
    run = Convert({"file", "in.txt", "-"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 2);
    // An unknown method name is refused although in.txt exists and is convertible, so a misspelt
    // method can't fall back to the default.
    EXPECT_EQ(Convert({"file", "--method", "exact", "in.txt", "-"}).status, 2);
}

// The way back of a file by the ČÚZK method: Praha's reference pair comes back to its ETRS89
// degrees, Wien's pair is reported by line number.
TEST_F(CliTest, CuzkMethodTakesFilesBackAndRefusesVienna) {
    // The pairs are written as -Y, -X, with Wien first again. Praha's numbers are the planar
    // result of 14.4213, 50.0875, so the expected row holds those degrees once more, padded to
    // nine decimals. The comma at its end parts off an empty rest, and the line ends in CR LF
    // although the input had a bare LF.
    WriteBytes(At("jtsk.txt"),
               "Wien, -627260.179, -1267963.977\nPraha, -742805.791228, -1043009.534334\n");
    RunResult run = Convert({"file", "--inverse", "--method", "cuzk", "jtsk.txt", "-"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "Praha,14.421300000,50.087500000,\r\n");
    EXPECT_EQ(
        run.err,
        "quelbex-convert: Bod leží mimo oblast opravné tabulky ČÚZK – nepřevedené řádky: 1\n");
    // Without the method option the same input gives both rows and exit 0, so the refusal above
    // comes from the table's extent and not from how Wien's line is written.
    run = Convert({"file", "--inverse", "jtsk.txt", "-"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 2);

    // A GPX file of the way back holds no waypoint for it either.
    run = Convert(
        {"file", "--inverse", "--method", "cuzk", "--output-format", "gpx", "jtsk.txt", "-"});
    // The closing tag is checked because a refused point mustn't cut the document short: exit 1
    // still comes with a complete GPX, just without that waypoint.
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("<wpt lat=\"50.087500000\" lon=\"14.421300000\">"), std::string::npos)
        << run.out;
    EXPECT_EQ(run.out.find("<name>Wien</name>"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("</gpx>"), std::string::npos);
}

// The old content is read back after the refusal, since an output opened for writing before the
// check would already be empty. The second run differs in nothing but --force, so the option alone
// decides.
TEST_F(CliTest, ReplacesAnExistingOutputOnlyWithForce) {
    WriteBytes(At("out.csv"), "keep me");
    RunResult run = Convert({"file", Data("ascii_two_lines.txt"), "out.csv"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("--force"), std::string::npos);
    EXPECT_EQ(ReadBytes(At("out.csv")), "keep me");

    run = Convert({"file", "--force", Data("ascii_two_lines.txt"), "out.csv"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(ReadBytes(At("out.csv")), ReadBytes(Data("two_lines.out")));
}

// Both --force and --header are given to make it as easy as possible to damage out.csv:
// overwriting is allowed and there is a header to write before any data. The input must therefore
// be opened before the output is touched. The second call covers an output that doesn't exist yet,
// which must not be left behind as an empty file.
TEST_F(CliTest, MissingInputLeavesTheOutputAlone) {
    WriteBytes(At("out.csv"), "precious");
    const RunResult run = Convert({"file", "--force", "--header", "nope.txt", "out.csv"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "quelbex-convert: Soubor nelze otevřít\n");
    EXPECT_EQ(ReadBytes(At("out.csv")), "precious");
    EXPECT_EQ(Convert({"file", "nope.txt", "new.csv"}).status, 2);
    EXPECT_FALSE(fs::exists(PathOf(At("new.csv"))));
}

// Two moments of failure are told apart by their messages: the output can't be opened, or it opens
// and a later write fails. Both end with exit 2.
TEST_F(CliTest, ReportsAnOutputThatCannotBeOpenedOrWritten) {
    fs::create_directory(PathOf(At("folder")));
    const std::pair<std::string, std::string> outputs[] = {
        {"no/such/out.csv", "Složka neexistuje"}, {"folder", "Na místě souboru je složka"}};
    for (const auto& [output, reason] : outputs) {
        const RunResult run = Convert({"file", Data("ascii_two_lines.txt"), output});
        EXPECT_EQ(run.status, 2) << output;
        EXPECT_EQ(run.err, "quelbex-convert: Výstupní soubor nelze otevřít: " + reason + "\n")
            << output;
    }
#ifndef _WIN32  // no device that is always full on Windows
    // Opening /dev/full succeeds and writing to it fails for lack of space. Two short lines may
    // fit in a stream's buffer, so the error may show only when that is flushed; a run that
    // ignored the flush could report success.
    const RunResult full = Convert({"file", Data("ascii_two_lines.txt"), "/dev/full"});
    EXPECT_EQ(full.status, 2);
    EXPECT_EQ(full.err,
              "quelbex-convert: Zápis do výstupního souboru se nezdařil: Na disku není dost "
              "místa\n");
    // The same device reached through standard output: the fourth argument makes Convert redirect
    // there, and it then leaves run.out empty.
    const RunResult fullStdout =
        Convert({"file", Data("ascii_two_lines.txt"), "-"}, "", "/dev/full");
    EXPECT_EQ(fullStdout.status, 2);
    EXPECT_EQ(fullStdout.err,
              "quelbex-convert: Zápis do výstupního souboru se nezdařil: Na disku není dost "
              "místa\n");
#endif
}

// The original bytes are kept in memory and compared once after all the runs, so a single one that
// truncated or rewrote the file is enough to fail.
TEST_F(CliTest, RefusesToWriteIntoItsInput) {
    const std::string original = ReadBytes(Data("ascii_two_lines.txt"));
    WriteBytes(At("data.txt"), original);
    // A hard link is a second name for the same file with nothing in the path to show it, so
    // comparing normalized paths wouldn't be enough to pass.
    fs::create_hard_link(PathOf(At("data.txt")), PathOf(At("link.txt")));
    const std::string message = "quelbex-convert: Vstupní a výstupní soubor musí být různé\n";

    // Other spellings of the same file, and a hard link to it.
    std::vector<std::pair<std::string, std::string>> pairs = {
        {"data.txt", "./data.txt"}, {"link.txt", "data.txt"}, {"data.txt", At("data.txt")}};
#ifdef _WIN32
    // Names differing in case only, the backslash and the drive-relative forms name it too.
    pairs.insert(pairs.end(), {{"data.txt", ".\\data.txt"},
                               {"data.txt", "DATA.TXT"},
                               {"Data.Txt", "link.txt"},
                               {".\\DATA.txt", At("LINK.TXT")}});
#endif
    for (const auto& [input, output] : pairs) {
        // With --force the refusal to replace an existing output can't step in, which leaves the
        // identity of the two files as the reason for exit 2.
        const RunResult run = Convert({"file", "--force", input, output});
        EXPECT_EQ(run.status, 2) << input << " -> " << output;
        EXPECT_EQ(run.err, message) << input << " -> " << output;
    }
    // through the standard streams: input redirected from the output, output appended to the input
    RunResult run = Convert({"file", "--force", "-", "data.txt"}, At("data.txt"));
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, message);
    // Convert appends to a named stdout file. A plain > would have the shell empty data.txt before
    // the program started, and there would be nothing left to protect.
    run = Convert({"file", "data.txt", "-"}, "", At("data.txt"));
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, message);
    EXPECT_EQ(ReadBytes(At("data.txt")), original);
}

// Names with Czech letters arrive, open and show intact: on Windows they take the UTF-16 way.
TEST_F(CliTest, ConvertsFilesNamedWithCzechLetters) {
    WriteBytes(At("měření.txt"), ReadBytes(Data("ascii_crlf.txt")));
    RunResult run = Convert({"file", "měření.txt", "Výstup_čtvrtek.csv"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(ReadBytes(At("Výstup_čtvrtek.csv")), ReadBytes(Data("two_lines.out")));

    // The output now exists from the run above, so the refusal has to print its name; comparing
    // the whole message shows the Czech letters intact there as well.
    run = Convert({"file", "měření.txt", "Výstup_čtvrtek.csv"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err,
              "quelbex-convert: Soubor Výstup_čtvrtek.csv již existuje; přepsat ho lze volbou "
              "--force\n");

    run = Convert({"file", "--force", At("měření.txt"), "měření.txt"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "quelbex-convert: Vstupní a výstupní soubor musí být různé\n");

    // The option stands after both file names here, so options are accepted in that position too,
    // and --force replaces the two_lines result with another one.
    run = Convert({"file", "--layout", "waypoint", "-", "Výstup_čtvrtek.csv", "--force"},
                  Data("waypoint_three.txt"));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(ReadBytes(At("Výstup_čtvrtek.csv")), ReadBytes(Data("waypoint_three.out")));
}

// Standard output carries the result bytes unchanged: every line end stays one CR LF, whatever
// line ends the input had, and standard input is read by the same line rules as a file.
TEST_F(CliTest, StandardStreamsKeepTheBytes) {
    // The inputs differ in line ends and in a Ctrl+Z character, yet all must give the bytes of
    // two_lines.out. A doubled CR is what a text-mode stream would make of a CR LF it is given, so
    // it is looked for by itself to name that failure.
    for (const char* input : {"ascii_two_lines.txt", "ascii_crlf.txt", "ascii_lone_cr.txt",
                              "ascii_ctrl_z.txt", "ascii_ctrl_z_mid_line.txt"}) {
        const RunResult run = Convert({"file", "-", "-"}, Data(input));
        EXPECT_EQ(run.status, 0) << input;
        EXPECT_EQ(run.out, ReadBytes(Data("two_lines.out"))) << input;
        EXPECT_EQ(run.out.find("\r\r"), std::string::npos) << input;
    }
    // messages and the point mode's lines end with a bare LF, as on Linux
    const RunResult point = Convert({"point", "50", "15"});
    EXPECT_EQ(point.status, 0);
    EXPECT_EQ(point.out.find('\r'), std::string::npos);
    EXPECT_EQ(std::count(point.out.begin(), point.out.end(), '\n'), 10);
    const RunResult wrong = Convert({"file", "nope.txt", "out.csv"});
    EXPECT_EQ(wrong.err, "quelbex-convert: Soubor nelze otevřít\n");
}

TEST_F(CliTest, WrongCallsExitWithTwoAndAUsageOnStandardError) {
    // The names a and b don't exist in the scratch folder. Expecting the usage text, and not the
    // message about a file that can't be opened, means the arguments are judged before the files
    // are tried. The first entry is a call with no words at all.
    const std::vector<std::vector<std::string>> calls = {
        {},
        {"convert"},
        {"--help", "file"},
        {"file"},
        {"file", "in.txt"},
        {"file", "a", "b", "c"},
        {"file", "--layout", "kml", "a", "b"},
        {"file", "--layout"},
        {"file", "--columns", "planar,none", "a", "b"},
        {"file", "--columns", "", "a", "b"},
        {"file", "--columns", "planar,,wgs", "a", "b"},
        {"file", "--separator", "pipe", "a", "b"},
        {"file", "--header=yes", "a", "b"},
        {"file", "--quiet", "a", "b"},
        {"file", "-x", "a", "b"},
    };
    for (const auto& call : calls) {
        const RunResult run = Convert(call);
        // The words are joined only to label a failure, as the calls would otherwise look alike in
        // the test's log.
        std::string shown;
        for (const auto& word : call) {
            shown += word + " ";
        }
        EXPECT_EQ(run.status, 2) << shown;
        EXPECT_EQ(run.out, "") << shown;
        EXPECT_NE(run.err.find("Použití"), std::string::npos) << shown;
    }
}

TEST_F(CliTest, HelpConvertsItsOwnExample) {
    const RunResult help = Convert({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    for (const char* usage : {"quelbex-convert point ŠÍŘKA DÉLKA", "quelbex-convert point -",
                              "quelbex-convert file [volby] VSTUP VÝSTUP"}) {
        EXPECT_NE(help.out.find(usage), std::string::npos) << usage;
    }
    // The example file's lines stand between "Příklad" and the command that converts them.
    std::istringstream text(help.out);
    // A small state machine over the help text. A line beginning with "Příklad" switches it on,
    // the lines indented by two blanks are collected without that indent, and the first line not
    // so indented is dropped as the sentence between. The line after it is taken as the command.
    std::string line, example, command;
    bool inExample = false;
    while (std::getline(text, line)) {
        if (line.rfind("Příklad", 0) == 0) {
            inExample = true;
        } else if (inExample && line.rfind("  ", 0) == 0) {
            example += line.substr(2) + "\n";
        } else if (inExample) {
            std::getline(text, command);
            break;
        }
    }
    // If the heading is missing or the layout of the help changes, command stays empty or holds
    // another line, and the test stops here before converting a wrong example.
    ASSERT_EQ(command, "  quelbex-convert file body.txt vysledek.csv");
    WriteBytes(At("body.txt"), example);
    const RunResult run = Convert({"file", "body.txt", "vysledek.csv"});
    EXPECT_EQ(run.status, 0);
    // The example shares its expected output with the two-line fixtures, so changing the points in
    // the help means changing that fixture too.
    EXPECT_EQ(ReadBytes(At("vysledek.csv")), ReadBytes(Data("two_lines.out")));

    const RunResult fileHelp = Convert({"file", "--help"});
    EXPECT_EQ(fileHelp.status, 0);
    EXPECT_NE(fileHelp.out.find("--third-quadrant"), std::string::npos);
}

// --output-format's help and its refusals are the conversions table's rows.
TEST_F(CliTest, TheOutputFormatsAreTheConversionsTable) {
    const RunResult help = Convert({"file", "--help"});
    ASSERT_EQ(help.status, 0);
    for (const quelbex::ConversionRow& row : quelbex::ConversionRows()) {
        // Rebuilds the start of a help entry: the name padded with blanks to twelve characters,
        // then the first line of its text. For "gpx" that makes nine blanks. A name longer than
        // twelve would be cut by resize, and a text without a line break is taken whole, since
        // substr accepts npos as a length.
        std::string line(row.Name);
        line.resize(12, ' ');
        line += std::string(row.Help.substr(0, row.Help.find('\n')));
        EXPECT_NE(help.out.find(line), std::string::npos) << line;
    }
    // Each format is asked for in the direction it doesn't serve. The error has to be the first
    // line on standard error, with room for more text after it.
    const std::pair<std::vector<std::string>, std::string> refused[] = {
        {{"file", "--output-format", "gpx", "a", "b"},
         "výstup gpx je jen pro převod zpět (--inverse)"},
        {{"file", "--inverse", "--output-format", "points", "a", "b"},
         "výstup points je jen pro převod do S-JTSK (bez --inverse)"},
    };
    for (const auto& [call, error] : refused) {
        const RunResult run = Convert(call);
        EXPECT_EQ(run.status, 2) << error;
        EXPECT_EQ(run.err.rfind("quelbex-convert: " + error + "\n", 0), 0u) << run.err;
    }
}

TEST_F(CliTest, VersionAndTheHelpOfEachMode) {
    const RunResult version = Convert({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "quelbex-convert " QUELBEX_VERSION "\n");
    // The option must stand alone; a further word turns the call into a wrong one instead of being
    // ignored.
    EXPECT_EQ(Convert({"--version", "file"}).status, 2);

    const RunResult all = Convert({"--help"});
    for (const char* mode : {"point", "file", "inverse"}) {
        const RunResult help = Convert({mode, "--help"});
        EXPECT_EQ(help.status, 0) << mode;
        EXPECT_EQ(help.err, "") << mode;
        EXPECT_EQ(help.out.rfind("Použití:\n", 0), 0u) << mode;
        // the mode's own help is part of the whole one
        EXPECT_NE(all.out.find(help.out.substr(std::string("Použití:\n").size())),
                  std::string::npos)
            << mode;
    }
}

}  // namespace
