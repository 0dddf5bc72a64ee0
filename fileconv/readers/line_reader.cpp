/*
 * Decides which lines BasicLineRecords skips; an empty line counts as blank.
 */
#include "fileconv/readers/line_reader.h"

namespace quelbex {

bool IsBlankLine(std::string_view line) {
    for (char c : line) {
        if (!IsBlank(c)) {
            return false;
        }
    }
    return true;
}

}  // namespace quelbex
