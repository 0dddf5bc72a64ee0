// The ASCII layout: id, longitude, latitude, rest; and the same fields for the way back: id, the
// two S-JTSK coordinates in any notation, rest.
#pragma once

#include <optional>
#include <string_view>

#include "fileconv/record_source.h"

namespace quelbex {

// The id runs to the first comma of the line; the rest is everything after the latitude
// ("1, 14.567, 50.345" has the id "1" and an empty rest). Empty for a line of another form.
std::optional<PointRecord> ParseAsciiLine(std::string_view line);

// The same form with S-JTSK coordinates: "1, 1001120.168, 738666.782" (or -738666.782,
// -1001120.168 ...) has the id "1" and the two numbers in X and Y as written.
std::optional<SjtskRecord> ParseSjtskAsciiLine(std::string_view line);

}  // namespace quelbex
