// The point mode's own line form: "LATITUDE LONGITUDE" in WGS84 degrees.
#pragma once

#include <optional>
#include <string_view>

#include "fileconv/record_source.h"

namespace quelbex {

// "LAT LON", "LAT,LON", "LAT , LON" or "LAT\tLON": white space and at most one comma between the
// two numbers, white space around them. Id and rest are empty.
std::optional<PointRecord> ParseLatLonLine(std::string_view line);

}  // namespace quelbex
