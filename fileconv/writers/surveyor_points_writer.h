// The surveyor's coordinate list written from a forward conversion, which the way back's layout
// of the list (readers/surveyor_points_layout.h) reads again.
#pragma once

#include <string_view>

#include "fileconv/output_options.h"
#include "fileconv/writers/result_output.h"
#include "transform/point_conversion.h"

namespace quelbex {

// One line of the list from a forward conversion: the id padded to ten characters (blanks around
// it dropped, blanks inside it made '_', an empty one "-", so that it stays one field), Y and X in
// metres with two decimals right-aligned in columns of 10 and 11 (negated with ThirdQuadrant,
// which makes the EPSG:5514 form), with Heights the normal height H (Bpv) with two decimals
// right-aligned in a column of 8, then the rest of the input line without the comma and blanks
// that parted it from the coordinates (the height h it held included). ParseSurveyorPointsLine
// reads it back, and ReadSurveyorHeight H as the height.
void WriteSurveyorPointsLine(ResultOutput& output, std::string_view id, std::string_view rest,
                             const PointConversion& conversion, const OutputOptions& options);

}  // namespace quelbex
