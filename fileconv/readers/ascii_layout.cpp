/*
 * Reads a line of id, two numbers and rest through one template; the two parsers differ only in
 * the members they pass for the numbers.
 */
#include "fileconv/readers/ascii_layout.h"

#include "fileconv/readers/line_reader.h"

namespace quelbex {

namespace {

// id, first, second[, rest]
template <class Record>
std::optional<Record> ReadAsciiFields(std::string_view line, double Record::*first,
                                      double Record::*second) {
    LineReader in(line);
    Record r;
    r.Id = in.ReadUpTo(',');
    // Each check consumes its part of the line in order, so a failure leaves `r` half filled and
    // gives no record.
    if (!in.ReadComma() || !in.ReadNumber(r.*first) || !in.ReadComma() ||
        !in.ReadNumber(r.*second)) {
        return std::nullopt;
    }
    r.Rest = in.ReadRest();
    return r;
}

}  // namespace

std::optional<PointRecord> ParseAsciiLine(std::string_view line) {
    return ReadAsciiFields(line, &PointRecord::Longitude, &PointRecord::Latitude);
}

std::optional<SjtskRecord> ParseSjtskAsciiLine(std::string_view line) {
    return ReadAsciiFields(line, &SjtskRecord::X, &SjtskRecord::Y);
}

}  // namespace quelbex
