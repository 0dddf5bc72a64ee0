#include "fileconv/readers/text_input.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "tests/fileconv/test_support.h"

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

std::vector<std::string> ReadLines(const std::string& bytes, std::size_t bufferSize,
                                   std::vector<std::uint64_t>* numbers = nullptr) {
    std::FILE* file = quelbex::testing::AnonymousFile();
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::rewind(file);
    TextInput input(file, bufferSize);
    std::vector<std::string> lines;
    std::string_view line;
    while (input.NextLine(line)) {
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
        LineCase{"NulBytesAreData", std::string("a\0b\n", 4), {std::string("a\0b", 3)}},
        // the control bytes next to the line ends, and bytes above 127, in lines long enough
        // to be searched eight bytes at a time
        LineCase{"OtherControlBytesAreData",
                 "1,\t14.5\v\f\x01\x19\x1b\x1f 50.1\xff\x80\xe5\r\n"
                 "\t\t\t\t\t\t\t\t\t\x19\n"
                 "12345678\r12345678\x1a\n",
                 {"1,\t14.5\v\f\x01\x19\x1b\x1f 50.1\xff\x80\xe5", "\t\t\t\t\t\t\t\t\t\x19",
                  "12345678", "12345678"}},
        LineCase{
            "LineEndAtEachPlaceOfAWord",
            "a\nbc\r\ndef\nghij\rklmno\npqrstu\nvwxyzAB\nCDEFGHIJ\nKLMNOPQRS\n",
            {"a", "bc", "def", "ghij", "klmno", "pqrstu", "vwxyzAB", "CDEFGHIJ", "KLMNOPQRS"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextInput, CountsLinesByTheirEndsBlankOnesIncluded) {
    std::vector<std::uint64_t> numbers;
    ReadLines("a\r\n\rb\n\nc", 4, &numbers);
    EXPECT_EQ(numbers, (std::vector<std::uint64_t>{1, 2, 3, 4, 5}));
}

TEST(TextInput, KeepsALineLongerThanTheBufferWhole) {
    const std::string longLine(10000, 'x');
    EXPECT_EQ(ReadLines(longLine + "\r\n" + longLine, 7),
              (std::vector<std::string>{longLine, longLine}));
}

// Bytes in a heap block of exactly their size, cut into lines eight bytes at a time: a read past
// their end is caught under AddressSanitizer, and the lines are those of a byte-by-byte cut.
TEST(TextInput, CutsBytesInMemoryWithoutReadingPastThem) {
    std::mt19937_64 random(20240612);
    const char bytes[] = "ab1,\t \n\r\x1a\x19\x1b\xff";
    for (int i = 0; i < 2000; ++i) {
        const std::size_t size = 1 + random() % 40;
        const auto block = std::make_unique<char[]>(size);
        for (std::size_t k = 0; k < size; ++k) {
            block[k] = bytes[random() % (sizeof bytes - 1)];
        }
        const std::string copy(block.get(), size);
        TextInput input(std::string_view(block.get(), size));
        std::vector<std::string> lines;
        for (std::string_view line; input.NextLine(line);) {
            lines.emplace_back(line);
        }
        ASSERT_EQ(lines, ReadLines(copy, 1)) << copy;
    }
}

TEST(TextInput, ReportsAFileThatCannotBeRead) {
    // A directory opens but cannot be read: the data ends, flagged as a failed read.
    testing::ScratchDir dir;
#ifdef _WIN32
    // Windows opens no directory as a stream. A file whose bytes another program has locked
    // opens but fails to read, as one on a failing disk would.
    testing::WriteBytes(dir / "locked.txt", "1, 14.5, 50.1\n");
    const HANDLE holder =
        ::CreateFileW((dir.Path() / "locked.txt").c_str(), GENERIC_READ | GENERIC_WRITE,
                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(::LockFile(holder, 0, 0, MAXDWORD, MAXDWORD));
    std::FILE* file = ::_wfopen((dir.Path() / "locked.txt").c_str(), L"rb");
    if (file != nullptr && std::fgetc(file) != EOF) {
        std::fclose(file);
        ::CloseHandle(holder);
        GTEST_SKIP() << "this system does not enforce byte-range locks (Wine)";
    }
    if (file != nullptr) {
        std::clearerr(file);
    }
#else
    std::FILE* file = std::fopen(dir.Path().c_str(), "rb");
#endif
    ASSERT_NE(file, nullptr);
    TextInput input(file);
    std::string_view line;
    EXPECT_FALSE(input.NextLine(line));
    EXPECT_TRUE(input.ReadFailed());
    std::fclose(file);
#ifdef _WIN32
    ::UnlockFile(holder, 0, 0, MAXDWORD, MAXDWORD);
    ::CloseHandle(holder);
#endif
}

}  // namespace
}  // namespace quelbex
