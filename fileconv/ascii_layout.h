// The ASCII layout: id, longitude, latitude, rest.
#pragma once

#include <optional>
#include <string_view>

#include "fileconv/record_source.h"

namespace quelbex {

// The id runs to the first comma of the line; the rest is everything after the latitude
// ("1, 14.567, 50.345" has the id "1" and an empty rest). Empty for a line of another form.
std::optional<PointRecord> ParseAsciiLine(std::string_view line);

}  // namespace quelbex
