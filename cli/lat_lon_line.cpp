#include "cli/lat_lon_line.h"

#include "fileconv/line_reader.h"
#include "fileconv/number_reader.h"

namespace quelbex {

namespace {

template <class Record>
std::optional<Record> ReadTwoNumbers(std::string_view line, double Record::*first,
                                     double Record::*second) {
    LineReader in(line);
    Record r;
    if (!in.ReadNumber(r.*first)) {
        return std::nullopt;
    }
    // Something must part the numbers: "50-14" is no point.
    const std::optional<char> next = in.PeekNext();
    if (!next || !(IsBlank(*next) || *next == ',')) {
        return std::nullopt;
    }
    in.ReadComma();
    if (!in.ReadNumber(r.*second) || !in.OnlyBlanksLeft()) {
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

}  // namespace quelbex
