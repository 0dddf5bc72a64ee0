// The Waypoint+ export for CartaLinx: longitude, latitude, id, rest.
#pragma once

#include <optional>
#include <string_view>

#include "fileconv/record_source.h"

namespace quelbex {

// The id runs to the next comma or the line end; the rest is everything after the comma behind
// the id. A line ending right after the comma behind the latitude is a record with an empty id
// and rest. Empty for a line of another form.
std::optional<PointRecord> ParseWaypointPlusLine(std::string_view line);

}  // namespace quelbex
