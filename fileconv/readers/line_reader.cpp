#include "fileconv/readers/line_reader.h"

#include "fileconv/readers/number_reader.h"

namespace quelbex {

std::optional<char> LineReader::PeekNext() const {
    if (pos_ == line_.size()) {
        return std::nullopt;
    }
    return line_[pos_];
}

void LineReader::SkipBlanks() {
    while (pos_ < line_.size() && IsBlank(line_[pos_])) {
        ++pos_;
    }
}

bool LineReader::ReadNumber(double& value) {
    return ReadDecimalNumber(line_, pos_, value);
}

std::string_view LineReader::ReadUpTo(char delimiter) {
    const std::size_t found = line_.find(delimiter, pos_);
    const std::size_t stop = found == std::string_view::npos ? line_.size() : found;
    std::string_view text = line_.substr(pos_, stop - pos_);
    pos_ = stop;
    return text;
}

bool LineReader::ReadComma() {
    SkipBlanks();
    if (pos_ < line_.size() && line_[pos_] == ',') {
        ++pos_;
        return true;
    }
    return false;
}

bool LineReader::OnlyBlanksLeft() {
    SkipBlanks();
    return pos_ == line_.size();
}

std::string_view LineReader::ReadRest() {
    std::string_view rest = line_.substr(pos_);
    pos_ = line_.size();
    return rest;
}

bool IsBlankLine(std::string_view line) {
    for (char c : line) {
        if (!IsBlank(c)) {
            return false;
        }
    }
    return true;
}

}  // namespace quelbex
