#include "fileconv/result_line.h"

#include "fileconv/column_groups.h"

namespace quelbex {

void WriteHeader(ResultOutput& output, const OutputOptions& options) {
    const char sep = options.Separator;
    output.Put("id");
    for (const ColumnGroup& group : ColumnGroups()) {
        if (options.*group.Chosen) {
            for (std::string_view name : group.Headers) {
                output.Put(sep);
                output.Put(name);
            }
        }
    }
    output.Put(sep);
    output.Put("rest");
    output.EndLine();
}

void WriteResultLine(ResultOutput& output, std::string_view id, std::string_view rest,
                     const PointConversion& conversion, const OutputOptions& options) {
    output.Put(id);
    for (const ColumnGroup& group : ColumnGroups()) {
        if (options.*group.Chosen) {
            group.Write(output, conversion, options);
        }
    }
    output.Put(options.Separator);
    output.Put(rest);
    output.EndLine();
}

}  // namespace quelbex
