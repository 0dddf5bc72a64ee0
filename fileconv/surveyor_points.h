// The surveyor's coordinate list: "číslo bodu Y X [Z] [kód …]", one point a line, the fields
// parted by spaces or tabs, as surveying software exchanges S-JTSK points.
#pragma once

#include <optional>
#include <string_view>

#include "fileconv/output_options.h"
#include "fileconv/record_source.h"
#include "fileconv/result_output.h"
#include "transform/point_conversion.h"

namespace quelbex {

// The point number (the first field), then Y and X with the decimal point or comma, as
// positive Y X or as the EPSG:5514 form -Y -X (ReadSjtskPair decides per line; the numbers stay
// in X and Y as written); the rest is everything after X, the height and code among it. Empty
// for a line of another form.
std::optional<SjtskRecord> ParseSurveyorPointsLine(std::string_view line);

// With heights: the first field of the rest (Z), with the decimal point or comma.
std::optional<double> ReadSurveyorHeight(std::string_view rest);

// One line of the list from a forward conversion: the id padded to ten characters (blanks around
// it dropped, blanks inside it made '_', an empty one "-", so that it stays one field), Y and X in
// metres with two decimals right-aligned in columns of 10 and 11 (negated with ThirdQuadrant,
// which makes the EPSG:5514 form), with Heights the normal height H (Bpv) with two decimals
// right-aligned in a column of 8, then the rest of the input line without the comma and blanks
// that parted it from the coordinates (the height h it held included). The layout above reads it
// back, H as the height.
void WriteSurveyorPointsLine(ResultOutput& output, std::string_view id, std::string_view rest,
                             const PointConversion& conversion, const OutputOptions& options);

}  // namespace quelbex
