// The JSON description of the choices: every row of every table in it, in a well-formed document.
#include "fileconv/choices_description.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fileconv/layouts.h"
#include "fileconv/methods.h"
#include "fileconv/output_options.h"
#include "fileconv/stream_conversion.h"
#include "fileconv/writers/column_groups.h"

namespace quelbex {
namespace {

TEST(JsonString, EscapesWhatJsonRequiresAndKeepsUtf8) {
    struct Case {
        std::string Text, Json;
    };
    const Case cases[] = {
        {"", "\"\""},
        {"a\"b\\c", "\"a\\\"b\\\\c\""},
        {"řádek\ndalší\tsloupec", "\"řádek\\ndalší\\tsloupec\""},
        {std::string("\x01\x1f", 2), "\"\\u0001\\u001f\""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(JsonString(c.Text), c.Json);
    }
}

// Brackets balanced outside strings, strings closed, one value: enough to catch a writer that
// forgets a comma's partner or an escape.
bool WellFormed(const std::string& json) {
    // Holds the closing bracket due for each one still open, innermost last: after {[ it is } then
    // ], so a } coming next is refused.
    std::vector<char> open;
    bool inString = false;
    for (std::size_t i = 0; i < json.size(); ++i) {
        const char c = json[i];
        if (inString) {
            if (c == '\\') {
                // Steps over the escaped character, so that \" does not end the string. A
                // backslash as the very last byte leaves the string open, which the final check
                // refuses.
                ++i;
            } else if (c == '"') {
                // The cast matters where char is signed: the first byte of ř, 0xC5, would be -59
                // there and pass for a control character.
                inString = false;
            } else if (static_cast<unsigned char>(c) < 0x20) {
                return false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            open.push_back(c == '{' ? '}' : ']');
        } else if (c == '}' || c == ']') {
            if (open.empty() || open.back() != c) {
                return false;
            }
            open.pop_back();
        } else if (c == ',' && i + 1 < json.size() && (json[i + 1] == '}' || json[i + 1] == ']')) {
            return false;
        }
    }
    return open.empty() && !inString;
}

TEST(ChoicesDescription, HoldsEveryRowOfEveryTable) {
    const std::string json = ChoicesDescription();
    ASSERT_TRUE(WellFormed(json)) << json;
    // Looks for the member and its value as compact JSON, with no space after the colon. The value
    // goes through JsonString first, so a text with quotes is sought in its escaped form.
    const auto has = [&](const std::string& member, std::string_view value) {
        EXPECT_NE(json.find("\"" + member + "\":" + JsonString(value)), std::string::npos)
            << member << " " << value;
    };
    for (const ConversionRow& row : ConversionRows()) {
        has("format", row.Name);
        has("label", row.WindowLabel);
        has("fileEnding", row.FileEnding);
    }
    for (const LayoutRow& row : Layouts()) {
        has("name", row.Name);
        has("windowLabel", row.WindowLabel);
    }
    for (const InverseLayoutRow& row : InverseLayouts()) {
        has("name", row.Name);
        has("windowLabel", row.WindowLabel);
    }
    for (const Direction direction : {Direction::Forward, Direction::Inverse}) {
        // The generic lambda lets one body serve whatever table type a direction hands over, as
        // long as its rows have these three fields.
        VisitColumnGroups(direction, [&](const auto& groups) {
            for (const auto& row : groups) {
                has("name", row.Name);
                has("help", row.Help);
                has("windowLabel", row.WindowLabel);
            }
        });
    }
    for (const SeparatorRow& row : kSeparators) {
        // Value is a single character without a terminating null, so the view is given its length.
        // A tab would be sought as \t.
        has("value", std::string_view(&row.Value, 1));
        has("buttonLabel", row.ButtonLabel);
        has("listLabel", row.ListLabel);
    }
    for (const MethodRow& row : kMethods) {
        has("help", row.Help);
        has("windowLabel", row.WindowLabel);
    }
}

// The forward text conversion takes every output option, GPX none: read from the table.
TEST(ChoicesDescription, ListsTheOptionsEachConversionTakes) {
    const std::string json = ChoicesDescription();
    // The closing bracket is part of the text sought, so an extra option, a missing one or another
    // order fails.
    EXPECT_NE(json.find("\"direction\":\"forward\",\"format\":\"text\",\"options\":[\"layout\","
                        "\"third-quadrant\",\"columns\",\"header\",\"separator\"]"),
              std::string::npos)
        << json;
    EXPECT_NE(json.find("\"direction\":\"inverse\",\"format\":\"gpx\",\"options\":[\"layout\"]"),
              std::string::npos)
        << json;
}

}  // namespace
}  // namespace quelbex
