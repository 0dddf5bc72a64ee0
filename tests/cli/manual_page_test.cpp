// The manual page that the build writes from the option tables, rendered by man as a reader sees
// it: every mode and every option in it, and each mode's --help word for word.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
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

// Words apart by one space: the page fills and wraps the help's lines.
std::string Normalized(const std::string& text) {
    std::istringstream words(text);
    std::string word, normalized;
    while (words >> word) {
        normalized += (normalized.empty() ? "" : " ") + word;
    }
    return normalized;
}

class ManualPage : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // Czech letters as they are, on a page 80 columns wide.
        setenv("LC_ALL", "C.UTF-8", 1);
        setenv("MANWIDTH", "80", 1);
    }

    // man's output for the page; `warnings` the way lintian runs it, whose messages are faults.
    std::string Man(const std::vector<std::string>& args, std::string& errors) {
        Redirections streams;
        streams.Output = dir_ / ".out";
        streams.Errors = dir_ / ".err";
        EXPECT_EQ(RunProgram(QUELBEX_MAN, args, Utf8Of(dir_.Path()), streams), 0);
        errors = ReadBytes(dir_ / ".err");
        return ReadBytes(dir_ / ".out");
    }

    // The page as text, and the lines of it.
    void SetUp() override {
        std::string errors;
        text_ = Man({"-l", QUELBEX_MANUAL_PAGE}, errors);
        EXPECT_EQ(errors, "");
        lines_ = Split(text_, '\n');
    }

    // The lines from the one that reads `heading` (after its indent) to the next heading of the
    // same level or above.
    std::string Section(const std::string& heading) const {
        std::string section;
        std::size_t level = std::string::npos;
        for (const std::string& line : lines_) {
            const std::size_t indent = line.find_first_not_of(' ');
            if (level == std::string::npos) {
                if (indent != std::string::npos && line.substr(indent) == heading) {
                    level = indent;
                }
                continue;
            }
            if (indent != std::string::npos && indent <= level) {
                break;
            }
            section += line + "\n";
        }
        EXPECT_NE(level, std::string::npos) << "no heading " << heading;
        return section;
    }

    static bool HasTag(const std::string& section, const std::string& tag) {
        for (const std::string& line : Split(section, '\n')) {
            const std::size_t indent = line.find_first_not_of(' ');
            if (indent != std::string::npos && line.compare(indent, tag.size(), tag) == 0) {
                return true;
            }
        }
        return false;
    }

    ScratchDir dir_;
    std::string text_;
    std::vector<std::string> lines_;
};

TEST_F(ManualPage, RendersWithoutAWarning) {
    std::string errors;
    Man({"--warnings", "-E", "UTF-8", "-l", "-Tutf8", "-Z", QUELBEX_MANUAL_PAGE}, errors);
    EXPECT_EQ(errors, "");
    EXPECT_EQ(Normalized(Section("JMÉNO")), "quelbex-convert - " + std::string(kProgramSummary));
}

TEST_F(ManualPage, ShowsTheUsageOfEveryMode) {
    const std::string usage = Normalized(Section("POUŽITÍ"));
    for (const Mode& mode : Modes()) {
        for (const std::string& line : Split(mode.Synopsis(), '\n')) {
            EXPECT_NE(usage.find(Normalized(line)), std::string::npos) << line;
        }
    }
}

TEST_F(ManualPage, GivesEveryModeItsSectionWithEveryOption) {
    for (const Mode& mode : Modes()) {
        const std::string section = Section("Režim " + std::string(mode.Name));
        for (const OptionText* option : mode.Options()) {
            EXPECT_TRUE(HasTag(section, option->Name)) << mode.Name << " " << option->Name;
        }
        EXPECT_TRUE(HasTag(section, kHelpOption.Name)) << mode.Name;
    }
}

TEST_F(ManualPage, SaysWhatEachModesHelpSaysWordForWord) {
    for (const Mode& mode : Modes()) {
        EXPECT_EQ(Normalized(Section("Režim " + std::string(mode.Name))), Normalized(mode.Help()))
            << mode.Name;
    }
}

TEST_F(ManualPage, ListsTheOptionsWithoutAMode) {
    const std::string section = Section("VOLBY BEZ REŽIMU");
    for (const auto& option : ProgramOptions()) {
        EXPECT_TRUE(HasTag(section, option.Name)) << option.Name;
    }
    EXPECT_TRUE(HasTag(section, kHelpOption.Name));
}

}  // namespace
