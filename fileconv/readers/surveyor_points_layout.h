// The surveyor's coordinate list: "číslo bodu Y X [Z] [kód …]", one point a line, the fields
// parted by spaces or tabs, as surveying software exchanges S-JTSK points; read on the way back
// (writers/surveyor_points_writer.h writes it forward).
#pragma once

#include <optional>
#include <string_view>

#include "fileconv/record_source.h"

namespace quelbex {

// The point number (the first field), then Y and X with the decimal point or comma, as
// positive Y X or as the EPSG:5514 form -Y -X (ReadSjtskPair decides per line; the numbers stay
// in X and Y as written); the rest is everything after X, the height and code among it. Empty
// for a line of another form.
std::optional<SjtskRecord> ParseSurveyorPointsLine(std::string_view line);

// With heights: the first field of the rest (Z), with the decimal point or comma.
std::optional<double> ReadSurveyorHeight(std::string_view rest);

}  // namespace quelbex
