#include "fileconv/result_line.h"

#include "fileconv/column_groups.h"

namespace quelbex {

namespace {

void PutText(ResultOutput& output, std::string_view text, bool quote, char separator) {
    const char special[] = {separator, '"', '\r', '\n'};
    if (!quote ||
        text.find_first_of(std::string_view(special, sizeof special)) == std::string_view::npos) {
        output.Put(text);
        return;
    }
    output.Put('"');
    for (const char c : text) {
        if (c == '"') {
            output.Put('"');
        }
        output.Put(c);
    }
    output.Put('"');
}

bool QuotesId(const OutputOptions& options) {
    return options.Quoting != TextQuoting::None;
}

bool QuotesRest(const OutputOptions& options) {
    return options.Quoting == TextQuoting::IdAndRest;
}

}  // namespace

void WriteHeader(ResultOutput& output, const OutputOptions& options, InputTitles titles) {
    const char sep = options.Separator;
    PutText(output, titles.Id.empty() ? "id" : titles.Id, QuotesId(options), sep);
    for (const ColumnGroup& group : ColumnGroups()) {
        if (options.*group.Chosen) {
            for (std::string_view name : group.Headers) {
                output.Put(sep);
                output.Put(name);
            }
        }
    }
    output.Put(sep);
    PutText(output, titles.Rest.empty() ? "rest" : titles.Rest, QuotesRest(options), sep);
    output.EndLine();
}

void WriteResultLine(ResultOutput& output, std::string_view id, std::string_view rest,
                     const PointConversion& conversion, const OutputOptions& options) {
    PutText(output, id, QuotesId(options), options.Separator);
    for (const ColumnGroup& group : ColumnGroups()) {
        if (options.*group.Chosen) {
            group.Write(output, conversion, options);
        }
    }
    output.Put(options.Separator);
    PutText(output, rest, QuotesRest(options), options.Separator);
    output.EndLine();
}

}  // namespace quelbex
