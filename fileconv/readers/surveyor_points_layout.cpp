#include "fileconv/readers/surveyor_points_layout.h"

#include <cmath>
#include <string>

#include "fileconv/readers/number_reader.h"

namespace quelbex {

namespace {

// One field: the bytes up to the next white space.
std::string_view NextField(std::string_view line, std::size_t& pos) {
    while (pos < line.size() && IsBlank(line[pos])) {
        ++pos;
    }
    const std::size_t start = pos;
    while (pos < line.size() && !IsBlank(line[pos])) {
        ++pos;
    }
    return line.substr(start, pos - start);
}

// A whole field as one number, its decimal symbol the point or the comma.
bool ReadCoordinate(std::string_view field, double& value) {
    if (field.find('.') != std::string_view::npos && field.find(',') != std::string_view::npos) {
        return false;
    }
    std::string text(field);
    for (char& c : text) {
        if (c == ',') {
            c = '.';
        }
    }
    std::size_t pos = 0;
    return ReadDecimalNumber(text, pos, value) && pos == text.size();
}

}  // namespace

std::optional<SjtskRecord> ParseSurveyorPointsLine(std::string_view line) {
    std::size_t pos = 0;
    SjtskRecord r;
    r.Id = NextField(line, pos);
    // Y first, then X, as the list has them; ReadSjtskPair puts them right.
    if (!ReadCoordinate(NextField(line, pos), r.X) || !ReadCoordinate(NextField(line, pos), r.Y)) {
        return std::nullopt;
    }
    r.Rest = line.substr(pos);
    return r;
}

std::optional<double> ReadSurveyorHeight(std::string_view rest) {
    std::size_t pos = 0;
    double height = 0;
    if (!ReadCoordinate(NextField(rest, pos), height) || !std::isfinite(height)) {
        return std::nullopt;
    }
    return height;
}

}  // namespace quelbex
