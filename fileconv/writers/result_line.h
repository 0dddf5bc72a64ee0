// The lines of a result file: the header and one line per converted record.
#pragma once

#include <string_view>

#include "fileconv/output_options.h"
#include "fileconv/record_source.h"
#include "fileconv/writers/result_output.h"
#include "transform/inverse_conversion.h"
#include "transform/point_conversion.h"

namespace quelbex {

// "id", the names of the chosen groups of `direction`'s table and "rest", separated, then the
// line end. The input's own titles, where it gives them, stand instead of "id" and "rest", quoted
// as the id and the rest are.
void WriteHeader(ResultOutput& output, const OutputOptions& options, InputTitles titles = {},
                 Direction direction = Direction::Forward);

// The id, the chosen columns from `conversion` and the rest, separated (also before an empty
// rest), then the line end; the id and rest quoted as options.Quoting says. Planar columns in
// metres, the others in degrees.
void WriteResultLine(ResultOutput& output, std::string_view id, std::string_view rest,
                     const PointConversion& conversion, const OutputOptions& options);
// The same for the way back, from its own table of groups.
void WriteResultLine(ResultOutput& output, std::string_view id, std::string_view rest,
                     const InverseConversion& conversion, const OutputOptions& options);

}  // namespace quelbex
