/*
 * Builds the header and the record lines of the result file from tables of column groups.
 * WriteHeader and WriteLine both go through the groups in table order and test the same option
 * member, which keeps titles and values in step. The two WriteResultLine overloads only choose the
 * table for their kind of conversion. The id and the rest pass through PutText, while each group
 * writes its own numbers.
 */
#include "fileconv/writers/result_line.h"

#include "fileconv/writers/column_groups.h"

namespace quelbex {

namespace {

// In quotes, with its quotes doubled, when it holds the separator, a quote or a line break.
// Kept out of line, so that PutText, whose usual way is the text as it is, stays short enough to
// be inlined.
[[gnu::noinline]] void PutQuotedWhereNeeded(ResultOutput& output, std::string_view text,
                                            char separator) {
    // The array has no terminating zero, so the view is given its size explicitly.
    const char special[] = {separator, '"', '\r', '\n'};
    if (text.find_first_of(std::string_view(special, sizeof special)) == std::string_view::npos) {
        output.Put(text);
        return;
    }
    output.Put('"');
    // The text 5"A comes out as "5""A".
    for (const char c : text) {
        if (c == '"') {
            output.Put('"');
        }
        output.Put(c);
    }
    output.Put('"');
}

void PutText(ResultOutput& output, std::string_view text, bool quote, char separator) {
    if (quote) {
        PutQuotedWhereNeeded(output, text, separator);
    } else {
        output.Put(text);
    }
}

// The id is quoted in every mode but None, the rest only in IdAndRest.
bool QuotesId(const OutputOptions& options) {
    return options.Quoting != TextQuoting::None;
}

bool QuotesRest(const OutputOptions& options) {
    return options.Quoting == TextQuoting::IdAndRest;
}

template <class Conversion>
void WriteLine(ResultOutput& output, std::string_view id, std::string_view rest,
               const Conversion& conversion, const OutputOptions& options,
               std::span<const ColumnGroupRow<Conversion>> groups) {
    PutText(output, id, QuotesId(options), options.Separator);
    for (const ColumnGroupRow<Conversion>& group : groups) {
        // Chosen is a pointer to a member of OutputOptions, so each group names the option that
        // switches it on.
        if (options.*group.Chosen) {
            // No separator is put here, so Write has to bring one before each of its values, as
            // WriteHeader does before each name.
            group.Write(output, conversion, options);
        }
    }
    output.Put(options.Separator);
    PutText(output, rest, QuotesRest(options), options.Separator);
    output.EndLine();
}

}  // namespace

void WriteHeader(ResultOutput& output, const OutputOptions& options, InputTitles titles,
                 Direction direction) {
    const char sep = options.Separator;
    PutText(output, titles.Id.empty() ? "id" : titles.Id, QuotesId(options), sep);
    // The lambda is generic because the groups' type depends on the conversion they write, and so
    // on the direction.
    VisitColumnGroups(direction, [&](auto groups) {
        for (const auto& group : groups) {
            if (options.*group.Chosen) {
                for (std::string_view name : group.Headers) {
                    if (name.empty()) {
                        continue;  // a group of one column
                    }
                    output.Put(sep);
                    output.Put(name);
                }
            }
        }
    });
    output.Put(sep);
    PutText(output, titles.Rest.empty() ? "rest" : titles.Rest, QuotesRest(options), sep);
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
