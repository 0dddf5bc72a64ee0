/*
 * Reads longitude, latitude, id and rest from one line; the degrees are not range-checked here.
 */
#include "fileconv/readers/waypoint_layout.h"

#include "fileconv/readers/line_reader.h"

namespace quelbex {

std::optional<PointRecord> ParseWaypointPlusLine(std::string_view line) {
    LineReader in(line);
    PointRecord r;
    if (!in.ReadNumber(r.Longitude) || !in.ReadComma() || !in.ReadNumber(r.Latitude) ||
        !in.ReadComma()) {
        return std::nullopt;
    }
    r.Id = in.ReadUpTo(',');
    // At the line end there is nothing to peek at, and Rest stays empty.
    if (in.PeekNext() == ',') {
        in.ReadComma();
        r.Rest = in.ReadRest();
    }
    return r;
}

}  // namespace quelbex
