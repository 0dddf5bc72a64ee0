// The reading operations over one line of a point file, from which each layout's grammar is
// written.
#pragma once

#include <optional>
#include <string_view>

#include "fileconv/readers/number_reader.h"

namespace quelbex {

// Nothing here ever looks past the line it was given. White space is that of IsBlank. The
// operations are small and run a few times on every line of a point file, hence inline.
class LineReader {
  public:
    explicit LineReader(std::string_view line) : line_(line) {}

    // The next byte, left in place; nothing at the line end.
    std::optional<char> PeekNext() const {
        if (pos_ == line_.size()) {
            return std::nullopt;
        }
        return line_[pos_];
    }

    // Skips white space and reads one number by ReadDecimalNumber; false, with `value` untouched,
    // when there is none.
    bool ReadNumber(double& value) { return ReadDecimalNumber(line_, pos_, value); }

    // The bytes up to `delimiter` (left in place) or the line end; may be empty.
    std::string_view ReadUpTo(char delimiter) {
        // a plain loop: the fields it cuts (ids) are short
        std::size_t stop = pos_;
        while (stop < line_.size() && line_[stop] != delimiter) {
            ++stop;
        }
        const std::string_view text = line_.substr(pos_, stop - pos_);
        pos_ = stop;
        return text;
    }

    // Skips white space and takes a comma; false (taking nothing) for anything else.
    bool ReadComma() {
        SkipBlanks();
        if (pos_ < line_.size() && line_[pos_] == ',') {
            ++pos_;
            return true;
        }
        return false;
    }

    // Skips white space; true if the line ends there.
    bool OnlyBlanksLeft() {
        SkipBlanks();
        return pos_ == line_.size();
    }

    // Everything from here to the line end.
    std::string_view ReadRest() {
        const std::string_view rest = line_.substr(pos_);
        pos_ = line_.size();
        return rest;
    }

  private:
    void SkipBlanks() {
        while (pos_ < line_.size() && IsBlank(line_[pos_])) {
            ++pos_;
        }
    }

    std::string_view line_;
    std::size_t pos_ = 0;
};

// True for a line of nothing but white space: such lines are skipped without a word.
bool IsBlankLine(std::string_view line);

}  // namespace quelbex
