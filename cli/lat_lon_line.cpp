#include "cli/lat_lon_line.h"

#include <cmath>

#include "fileconv/line_reader.h"
#include "fileconv/number_reader.h"

namespace quelbex {

namespace {

// Reads the next number into `value`, after what parts it from the one before (for all but the
// first): white space, at most one comma.
bool ReadPartedNumber(LineReader& in, double& value, bool first) {
    if (!first) {
        // Something must part the numbers: "50-14" is no point.
        const std::optional<char> next = in.PeekNext();
        if (!next || !(IsBlank(*next) || *next == ',')) {
            return false;
        }
        in.ReadComma();
    }
    return in.ReadNumber(value);
}

template <class Record>
std::optional<Record> ReadTwoNumbers(std::string_view line, double Record::*first,
                                     double Record::*second, bool withHeight = false) {
    LineReader in(line);
    Record r;
    if (!ReadPartedNumber(in, r.*first, true) || !ReadPartedNumber(in, r.*second, false)) {
        return std::nullopt;
    }
    if (withHeight) {
        double height = 0;
        if (!ReadPartedNumber(in, height, false) || !std::isfinite(height)) {
            return std::nullopt;
        }
        r.Height = height;
    }
    if (!in.OnlyBlanksLeft()) {
        return std::nullopt;
    }
    return r;
}

}  // namespace

std::optional<PointRecord> ParseLatLonLine(std::string_view line) {
    return ReadTwoNumbers(line, &PointRecord::Latitude, &PointRecord::Longitude);
}

std::optional<SjtskRecord> ParseSjtskPairLine(std::string_view line) {
    return ReadTwoNumbers(line, &SjtskRecord::X, &SjtskRecord::Y);
}

std::optional<PointRecord> ParseLatLonHeightLine(std::string_view line) {
    return ReadTwoNumbers(line, &PointRecord::Latitude, &PointRecord::Longitude, true);
}

std::optional<SjtskRecord> ParseSjtskPairHeightLine(std::string_view line) {
    return ReadTwoNumbers(line, &SjtskRecord::X, &SjtskRecord::Y, true);
}

}  // namespace quelbex
