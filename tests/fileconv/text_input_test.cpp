/*
 * Checks how TextInput cuts a byte stream into lines: at LF, CR LF or a lone CR, with Ctrl-Z
 * ending the data. Each case is written to a temporary file and read through buffers from one byte
 * up, since a line end or a long line may straddle two fills. Line numbers and the flag for a
 * failed read are checked as well.
 */
#include "fileconv/text_input.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "test_support.h"

namespace quelbex {
namespace {

struct LineCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
};
void PrintTo(const LineCase& c, std::ostream* os) {
    *os << c.name;
}

// Collects every line until NextLine returns false and, if asked, the number LineNumber gives
// right after each one. It also expects the data to have ended without a read error.
std::vector<std::string> ReadLines(const std::string& bytes, std::size_t bufferSize,
                                   std::vector<std::uint64_t>* numbers = nullptr) {
    std::FILE* file = std::tmpfile();
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::rewind(file);
    TextInput input(file, bufferSize);
    std::vector<std::string> lines;
    std::string_view line;
    while (input.NextLine(line)) {
        // Copies the text, as the same view is set again by the next call.
        lines.emplace_back(line);
        if (numbers != nullptr) {
            numbers->push_back(input.LineNumber());
        }
    }
    EXPECT_FALSE(input.ReadFailed());
    std::fclose(file);
    return lines;
}

class TextInputLines : public ::testing::TestWithParam<LineCase> {};

// Every buffer size, down to one byte, so that each line end also falls on a fill boundary.
TEST_P(TextInputLines, SplitsAtEveryLineEndAndStopsAtCtrlZ) {
    const LineCase& c = GetParam();
    for (std::size_t size : {1u, 2u, 3u, 5u, 64u * 1024u}) {
        EXPECT_EQ(ReadLines(c.bytes, size), c.lines) << "buffer size " << size;
    }
}

// The case with a NUL byte gives explicit lengths, because a std::string built from a plain
// literal would stop at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextInputLines,
    ::testing::Values(
        LineCase{"Empty", "", {}}, LineCase{"OnlyLf", "\n", {""}},
        LineCase{"Lf", "a\nbc\n", {"a", "bc"}}, LineCase{"NoFinalLineEnd", "a\nbc", {"a", "bc"}},
        LineCase{"CrLf", "a\r\nbc\r\n", {"a", "bc"}}, LineCase{"LoneCr", "a\rbc\r", {"a", "bc"}},
        LineCase{"CrCrLfIsTwoLines", "a\r\r\nb", {"a", "", "b"}},
        LineCase{"LfCrIsTwoLineEnds", "a\n\rb", {"a", "", "b"}},
        LineCase{"BlankLinesKept", "a\n\n \n", {"a", "", " "}},
        LineCase{"CtrlZAtLineStart",
                 "a\r\n\x1a"
                 "b\r\n",
                 {"a"}},
        LineCase{"CtrlZInsideLine",
                 "a\nbc\x1a"
                 "d\n",
                 {"a", "bc"}},
        LineCase{"CtrlZFirst",
                 "\x1a"
                 "a\n",
                 {}},
        LineCase{"CrBeforeCtrlZ", "a\r\x1a\n", {"a"}},
        LineCase{"NulBytesAreData", std::string("a\0b\n", 4), {std::string("a\0b", 3)}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextInput, CountsLinesByTheirEndsBlankOnesIncluded) {
    std::vector<std::uint64_t> numbers;
    ReadLines("a\r\n\rb\n\nc", 4, &numbers);
    // The lines are "a", "", "b", "" and "c". CR LF counts once, the CR after it ends a blank
    // line, and the last line counts without a line end.
    EXPECT_EQ(numbers, (std::vector<std::uint64_t>{1, 2, 3, 4, 5}));
}

TEST(TextInput, KeepsALineLongerThanTheBufferWhole) {
    const std::string longLine(10000, 'x');
    // With 7 bytes per fill each line spans more than 1400 fills and still has to come out in one
    // piece.
    EXPECT_EQ(ReadLines(longLine + "\r\n" + longLine, 7),
              (std::vector<std::string>{longLine, longLine}));
}

TEST(TextInput, ReportsAFileThatCannotBeRead) {
    // A directory opens but cannot be read: the data ends, flagged as a failed read.
    testing::ScratchDir dir;
    std::FILE* file = std::fopen(dir.Path().c_str(), "rb");
    ASSERT_NE(file, nullptr);
    TextInput input(file);
    std::string_view line;
    EXPECT_FALSE(input.NextLine(line));
    // NextLine returns false at a normal end too; only this flag tells the two apart.
    EXPECT_TRUE(input.ReadFailed());
    std::fclose(file);
}

}  // namespace
}  // namespace quelbex
