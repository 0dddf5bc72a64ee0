// What the point and inverse modes read a point from: their operands and the lines of their
// standard input. The plain two-number forms are read as they always were; anything else goes
// through the reader of point notations. With heights, three numbers.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fileconv/record_source.h"
#include "transform/point_notation.h"

namespace quelbex {

// "LAT LON", "LAT,LON", "LAT , LON" or "LAT\tLON": white space and at most one comma between the
// two numbers, white space around them; otherwise a WGS84 point in any notation that
// ReadWgsNotation reads. Id and rest are empty.
std::optional<PointRecord> ParseLatLonLine(std::string_view line);

// "A B" in the same form, or an S-JTSK pair in any notation that ReadSjtskNotation reads: the
// numbers in X and Y as written.
std::optional<SjtskRecord> ParseSjtskPairLine(std::string_view line);

// The point that the point mode's operands give: two numbers as the lines have them (latitude,
// longitude), or the words joined by spaces in any notation ("N 50° 27.940 E 014° 23.918" as
// one word or several). Error as ReadWgsNotation gives it.
WgsReading ReadPointOperands(const std::vector<std::string>& operands);

// The S-JTSK pair that the inverse mode's operands give, in the same way.
SjtskReading ReadPairOperands(const std::vector<std::string>& operands);

// "LAT LON H" and "A B H": the same, with a third number parted alike, the height in metres
// (ETRS89 ellipsoidal h forward, Bpv normal H back), in Height.
std::optional<PointRecord> ParseLatLonHeightLine(std::string_view line);
std::optional<SjtskRecord> ParseSjtskPairHeightLine(std::string_view line);

}  // namespace quelbex
