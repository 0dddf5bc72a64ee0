// The column groups of a result line by name: the one table that the header, the result line,
// the command line, the window and the tests read. A new group is one row here plus its writer.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "fileconv/output_options.h"
#include "fileconv/result_output.h"
#include "transform/point_conversion.h"

namespace quelbex {

struct ColumnGroup {
    std::string_view Name;  // the command line's word for it
    bool OutputOptions::*Chosen;
    std::array<std::string_view, 2> Headers;  // the header line's names of its two columns
    std::string_view Help;                    // Czech, for help texts
    // The group's two values, each after a separator.
    void (*Write)(ResultOutput& output, const PointConversion& conversion,
                  const OutputOptions& options);
};

// In the order of the columns, which is also that of the window's check boxes: row i is
// CheckBox(i + 1).
std::span<const ColumnGroup> ColumnGroups();

}  // namespace quelbex
