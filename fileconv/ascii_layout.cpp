/*
 * Reads a line strictly left to right, id and rest as views into it, and gives up at the first
 * piece that does not fit.
 */
#include "fileconv/ascii_layout.h"

#include "fileconv/line_reader.h"

namespace quelbex {

std::optional<PointRecord> ParseAsciiLine(std::string_view line) {
    LineReader in(line);
    PointRecord r;
    r.Id = in.ReadUpTo(',');
    if (!in.ReadComma() || !in.ReadNumber(r.Longitude) || !in.ReadComma() ||
        !in.ReadNumber(r.Latitude)) {
        return std::nullopt;
    }
    r.Rest = in.ReadRest();
    return r;
}

}  // namespace quelbex
