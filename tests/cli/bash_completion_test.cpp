// The bash completion that the build writes from the option tables, driven as bash drives it:
// COMP_WORDS and COMP_CWORD set, the completion function called, COMPREPLY read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/mode.h"
#include "cli/options.h"
#include "cli/program.h"
#include "tests/cli/run_program.h"
#include "tests/fileconv/test_support.h"

namespace {

using namespace quelbex;
using namespace quelbex::testing;

using Words = std::vector<std::string>;

// Asks a real bash for completions and compares them with the program's own option tables. The
// fixture's Complete runs the generated script on a made-up command line and returns the offered
// words; they are sorted here, as are expectations built from the tables, because the order of the
// offers does not matter. Tests that walk the tables take in a new mode or option by themselves,
// while fixed cases cover prefixes, spellings and file names.
Words Sorted(Words words) {
    std::sort(words.begin(), words.end());
    return words;
}

class BashCompletion : public ::testing::Test {
  protected:
    // What the completion offers for the command line `words`, whose last word is being typed,
    // in a folder holding a few files.
    Words Complete(const Words& words) {
        // After -c and the script, "bash" becomes $0 and the completion file $1; once that is
        // shifted away, the rest are the words of the command line. For "quelbex-convert fi"
        // COMP_CWORD is 2 - 1 = 1, the word being typed. An empty COMPREPLY must skip printf,
        // which would otherwise print an empty line.
        Words args = {"-c",
                      "source \"$1\" || exit 1; shift; COMP_WORDS=(\"$@\"); COMP_CWORD=$(($# - 1));"
                      " _quelbex_convert || exit 1;"
                      " ((${#COMPREPLY[@]} == 0)) || printf '%s\\n' \"${COMPREPLY[@]}\"",
                      "bash", QUELBEX_COMPLETION};
        args.insert(args.end(), words.begin(), words.end());
        Redirections streams;
        // Both streams go beside the "files" folder and not into it, so they cannot turn up among
        // the offered file names.
        streams.Output = dir_ / ".out";
        streams.Errors = dir_ / ".err";
        const int status = RunProgram(QUELBEX_BASH, args, dir_ / "files", streams);
        EXPECT_EQ(status, 0) << ReadBytes(dir_ / ".err");
        // Checked apart from the status, because bash can complain and still end with 0.
        EXPECT_EQ(ReadBytes(dir_ / ".err"), "");
        return Sorted(Split(ReadBytes(dir_ / ".out"), '\n'));
    }

    void SetUp() override {
        // The working folder of the completion holds just these three files. Two share the prefix
        // "body", so a test can expect more than one match.
        std::filesystem::create_directory(dir_.Path() / "files");
        for (const char* name : {"body.txt", "body2.txt", "jtsk.csv"}) {
            WriteBytes(dir_.Path() / "files" / name, "");
        }
    }

    ScratchDir dir_;
};

// What the completion offers for a value is read from how the help shows it.
TEST(ValueWords, AreTheAlternativesOrTheListsWordsNeverAPlaceholder) {
    struct Case {
        OptionText Option;
        Words Expected;
    };
    // A value shown as "ascii|waypoint|gpx" is split at the bars and a single word such as "text"
    // stands for itself. SEZNAM is never offered: the words come from the option's list, and
    // without a list there are none.
    const Case cases[] = {
        {{"--layout", "ascii|waypoint|gpx", "", {}}, {"ascii", "waypoint", "gpx"}},
        {{"--output-format", "text", "", {}}, {"text"}},
        {{"--columns", "SEZNAM", "", {"planar", "wgs"}}, {"planar", "wgs"}},
        {{"--columns", "SEZNAM", "", {}}, {}},
        {{"--force", "", "", {}}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ValueWords(c.Option), c.Expected) << c.Option.Value;
    }
}

TEST_F(BashCompletion, OffersTheModesAndTheProgramsOptionsFirst) {
    Words expected;
    for (const Mode& mode : Modes()) {
        expected.emplace_back(mode.Name);
    }
    for (const auto& option : ProgramOptions()) {
        expected.push_back(option.Name);
    }
    // The help option is not in the table of the program's options, so it is added by hand, here
    // and for each mode below.
    expected.push_back(kHelpOption.Name);
    EXPECT_EQ(Complete({"quelbex-convert", ""}), Sorted(expected));
    EXPECT_EQ(Complete({"quelbex-convert", "fi"}), Words{"file"});
}

TEST_F(BashCompletion, OffersEveryOptionOfEveryMode) {
    for (const Mode& mode : Modes()) {
        Words expected = {kHelpOption.Name};
        for (const OptionText* option : mode.Options()) {
            expected.push_back(option->Name);
        }
        // The bare "--" limits the offer to options, so no file name can mix in.
        EXPECT_EQ(Complete({"quelbex-convert", std::string(mode.Name), "--"}), Sorted(expected))
            << mode.Name;
    }
}

TEST_F(BashCompletion, OffersTheWordsOfEveryOptionsValue) {
    for (const Mode& mode : Modes()) {
        for (const OptionText* option : mode.Options()) {
            const Words words = ValueWords(*option);
            // An option without known words has nothing to compare and is passed over.
            if (words.empty()) {
                continue;
            }
            EXPECT_EQ(Complete({"quelbex-convert", std::string(mode.Name), option->Name, ""}),
                      Sorted(words))
                << mode.Name << " " << option->Name;
            // Readline splits "--name=" at the '=' (COMP_WORDBREAKS).
            EXPECT_EQ(Complete({"quelbex-convert", std::string(mode.Name), option->Name, "="}),
                      Sorted(words))
                << mode.Name << " " << option->Name;
        }
    }
}

TEST_F(BashCompletion, CompletesValuesInEachSpelling) {
    struct Case {
        Words Line;
        Words Offered;
    };
    // The offer replaces the word being typed. Bash may pass "--separator=s" as one word, and then
    // the option name has to be repeated in the offer; when it is split, only the value is
    // expected. In a list the finished part stays: "planar,g" keeps "planar," and completes "g" to
    // "geographic".
    const Case cases[] = {
        {{"quelbex-convert", "file", "--separator", "s"}, {"semicolon"}},
        {{"quelbex-convert", "file", "--separator", "=", "s"}, {"semicolon"}},
        {{"quelbex-convert", "file", "--separator=s"}, {"--separator=semicolon"}},
        {{"quelbex-convert", "point", "--method", "c"}, {"cuzk"}},
        {{"quelbex-convert", "inverse", "--method=p"}, {"--method=published"}},
        {{"quelbex-convert", "file", "--output-format", "g"}, {"gpx"}},
        // A list completes its last item.
        {{"quelbex-convert", "file", "--columns", "planar,g"}, {"planar,geographic"}},
        {{"quelbex-convert", "file", "--columns=wgs,pl"}, {"--columns=wgs,planar"}},
        {{"quelbex-convert", "file", "--layout", "nothing"}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Complete(c.Line), c.Offered) << c.Line.back();
    }
}

TEST_F(BashCompletion, OffersFileNamesForOperands) {
    struct Case {
        Words Line;
        Words Offered;
    };
    // The word after a completed option value is an operand again, so "j" following "--layout
    // ascii" finds jtsk.csv. After "--" the word "--la" matches no file and must not be completed
    // to an option.
    const Case cases[] = {
        {{"quelbex-convert", "file", "bo"}, {"body.txt", "body2.txt"}},
        {{"quelbex-convert", "file", "--layout", "ascii", "j"}, {"jtsk.csv"}},
        {{"quelbex-convert", "file", "--inverse", "jtsk.csv", ""},
         {"body.txt", "body2.txt", "jtsk.csv"}},
        // After "--" every word is an operand, also one that starts with '-'.
        {{"quelbex-convert", "file", "--", "j"}, {"jtsk.csv"}},
        {{"quelbex-convert", "file", "--", "--la"}, {}},
        // No mode of that name: nothing to offer.
        {{"quelbex-convert", "nomode", ""}, {}},
        {{"quelbex-convert", "--version", ""}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Complete(c.Line), c.Offered) << c.Line.back();
    }
}

}  // namespace
