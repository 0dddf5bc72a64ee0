/*
 * Writes a conversion as one line of text: the id, the columns of the chosen groups, then the
 * rest. The header walks a group table with the same `Chosen` test, so names and values line up
 * only when both calls get the same options and the header gets the matching direction.
 */
#include "fileconv/result_line.h"

#include "fileconv/column_groups.h"

namespace quelbex {

namespace {

template <class Conversion>
void WriteLine(ResultOutput& output, std::string_view id, std::string_view rest,
               const Conversion& conversion, const OutputOptions& options,
               std::span<const ColumnGroupRow<Conversion>> groups) {
    // No separator goes between the id and the groups here, so a group's Write has to put one
    // before each of its values, as the header does before each name.
    output.Put(id);
    for (const ColumnGroupRow<Conversion>& group : groups) {
        if (options.*group.Chosen) {
            group.Write(output, conversion, options);
        }
    }
    output.Put(options.Separator);
    output.Put(rest);
    output.EndLine();
}

}  // namespace

void WriteHeader(ResultOutput& output, const OutputOptions& options, Direction direction) {
    const char sep = options.Separator;
    output.Put("id");
    VisitColumnGroups(direction, [&](auto groups) {
        for (const auto& group : groups) {
            if (options.*group.Chosen) {
                for (std::string_view name : group.Headers) {
                    output.Put(sep);
                    output.Put(name);
                }
            }
        }
    });
    output.Put(sep);
    output.Put("rest");
    output.EndLine();
}

void WriteResultLine(ResultOutput& output, std::string_view id, std::string_view rest,
                     const PointConversion& conversion, const OutputOptions& options) {
    WriteLine(output, id, rest, conversion, options, ColumnGroups());
}

void WriteResultLine(ResultOutput& output, std::string_view id, std::string_view rest,
                     const InverseConversion& conversion, const OutputOptions& options) {
    WriteLine(output, id, rest, conversion, options, InverseColumnGroups());
}

}  // namespace quelbex
