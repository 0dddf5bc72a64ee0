/*
 * Takes the height from the front of a record's rest, one function per family of layouts;
 * HeightRecords turns an empty result into a bad record.
 */
#include "fileconv/readers/height_field.h"

#include <cmath>
#include <string>

#include "fileconv/readers/line_reader.h"
#include "fileconv/readers/number_reader.h"

namespace quelbex {

std::optional<double> ReadLineHeight(std::string_view rest) {
    LineReader in(rest);
    // The result is ignored, as the comma is optional: ", 240.5, note" and "240.5" both give
    // 240.5.
    in.ReadComma();
    double height = 0;
    if (!in.ReadNumber(height) || !std::isfinite(height)) {
        return std::nullopt;
    }
    // "240 m" or "240x" is no number of metres.
    if (!in.OnlyBlanksLeft() && !in.ReadComma()) {
        return std::nullopt;
    }
    return height;
}

std::optional<double> ReadCsvHeight(std::string_view rest) {
    std::string field(rest.substr(0, rest.find_first_of(";\t")));
    for (char& c : field) {
        if (c == ',') {
            c = '.';
        }
    }
    // "1,234.5" has become "1.234.5" here: the number ends after 1.234 and the leftover ".5"
    // rejects the field.
    LineReader in(field);
    double height = 0;
    if (!in.ReadNumber(height) || !std::isfinite(height) || !in.OnlyBlanksLeft()) {
        return std::nullopt;
    }
    return height;
}

}  // namespace quelbex
