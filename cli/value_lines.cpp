#include "cli/value_lines.h"

#include "fileconv/readers/number_reader.h"

namespace quelbex {

std::optional<double> ParseNumberWord(std::string_view word) {
    std::size_t pos = 0;
    double value = 0;
    if (!ReadDecimalNumber(word, pos, value) || pos != word.size()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace quelbex
