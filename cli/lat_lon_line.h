// The line forms of the point and inverse modes' standard input: two numbers, or with heights
// three.
#pragma once

#include <optional>
#include <string_view>

#include "fileconv/record_source.h"

namespace quelbex {

// "LAT LON", "LAT,LON", "LAT , LON" or "LAT\tLON": white space and at most one comma between the
// two numbers, white space around them. Id and rest are empty.
std::optional<PointRecord> ParseLatLonLine(std::string_view line);

// "A B" in the same form: an S-JTSK pair in any notation, the numbers in X and Y as written.
std::optional<SjtskRecord> ParseSjtskPairLine(std::string_view line);

// "LAT LON H" and "A B H": the same, with a third number parted alike, the height in metres
// (ETRS89 ellipsoidal h forward, Bpv normal H back), in Height.
std::optional<PointRecord> ParseLatLonHeightLine(std::string_view line);
std::optional<SjtskRecord> ParseSjtskPairHeightLine(std::string_view line);

}  // namespace quelbex
