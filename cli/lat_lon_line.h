// The line forms of the point and inverse modes' standard input: two numbers.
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

}  // namespace quelbex
