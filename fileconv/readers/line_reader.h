// The reading operations over one line of a point file, from which each layout's grammar is
// written.
#pragma once

#include <optional>
#include <string_view>

namespace quelbex {

// Nothing here ever looks past the line it was given. White space is that of IsBlank.
class LineReader {
  public:
    explicit LineReader(std::string_view line) : line_(line) {}

    // The next byte, left in place; nothing at the line end.
    std::optional<char> PeekNext() const;

    // Skips white space and reads one number by ReadDecimalNumber; false, with `value` untouched,
    // when there is none.
    bool ReadNumber(double& value);

    // The bytes up to `delimiter` (left in place) or the line end; may be empty.
    std::string_view ReadUpTo(char delimiter);

    // Skips white space and takes a comma; false (taking nothing) for anything else.
    bool ReadComma();

    // Skips white space; true if the line ends there.
    bool OnlyBlanksLeft();

    // Everything from here to the line end.
    std::string_view ReadRest();

  private:
    void SkipBlanks();

    std::string_view line_;
    std::size_t pos_ = 0;
};

// True for a line of nothing but white space: such lines are skipped without a word.
bool IsBlankLine(std::string_view line);

}  // namespace quelbex
