// The column groups of a result line by name: one table per direction, which the header, the
// result line, the command line, the window and the tests read. A new group is one row in its
// direction's table plus its writer.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "fileconv/output_options.h"
#include "fileconv/writers/result_output.h"
#include "transform/inverse_conversion.h"
#include "transform/point_conversion.h"

namespace quelbex {

template <class Conversion>
struct ColumnGroupRow {
    std::string_view Name;  // the command line's word for it
    bool OutputOptions::*Chosen;
    // The header line's names of its columns, empty names after the last.
    std::array<std::string_view, 3> Headers;
    std::string_view Help;  // Czech, for help texts
    // The window's check box for the group, by its control name, and its caption; both empty for
    // a group that the window does not offer.
    std::string_view WindowBox;
    std::string_view WindowLabel;
    // The group's values, each after a separator.
    void (*Write)(ResultOutput& output, const Conversion& conversion, const OutputOptions& options);
};

using ColumnGroup = ColumnGroupRow<PointConversion>;
using InverseColumnGroup = ColumnGroupRow<InverseConversion>;

// In the order of the columns. UTM has no box in the window, and the last, the height, follows
// the window's heights tick instead of a box of its own.
std::span<const ColumnGroup> ColumnGroups();

// The way back's groups, in the order of their columns: WGS84 (degrees, nine decimals), Bessel
// (degrees, nine decimals), planar X and Y as understood (metres, three decimals), then the
// ellipsoidal height h with heights (metres, three decimals).
std::span<const InverseColumnGroup> InverseColumnGroups();

// Calls `visit` with the table of `direction`, for code that reads only the rows' names, flags,
// headers and help.
template <class Visit>
decltype(auto) VisitColumnGroups(Direction direction, Visit&& visit) {
    return direction == Direction::Inverse ? visit(InverseColumnGroups()) : visit(ColumnGroups());
}

}  // namespace quelbex
