/*
 * Builds one JSON text by walking the tables of conversions, layouts, column groups, separators
 * and methods. Each table row becomes an object through JsonObject, the rows are joined by Array,
 * and the finished pieces are nested as raw JSON in the outermost object. Every text passes
 * through JsonString, which does the quoting and escaping, so the pieces can be joined by plain
 * concatenation. Nothing is kept between calls.
 */
#include "fileconv/choices_description.h"

#include <cstdio>
#include <vector>

#include "fileconv/layouts.h"
#include "fileconv/methods.h"
#include "fileconv/output_options.h"
#include "fileconv/stream_conversion.h"
#include "fileconv/writers/column_groups.h"

namespace quelbex {

namespace {

// The same two words are the keys inside "layouts" and "columnGroups", so a conversion's direction
// can be used to look up its choices there.
std::string_view DirectionName(Direction direction) {
    return direction == Direction::Forward ? "forward" : "inverse";
}

// Members of one object, written in order.
class JsonObject {
  public:
    // For plain text, which is quoted and escaped here; JSON that is already built goes to Raw, or
    // it would be escaped a second time.
    JsonObject& Text(std::string_view name, std::string_view value) {
        return Raw(name, JsonString(value));
    }
    // `json` goes in unchecked, so it must be a complete JSON value. An empty text_ marks the
    // first member, which opens the brace; later ones put a comma before themselves.
    JsonObject& Raw(std::string_view name, const std::string& json) {
        text_ += text_.empty() ? "{" : ",";
        text_ += JsonString(name) + ":" + json;
        return *this;
    }
    // Without members no brace was ever opened, hence the separate "{}".
    std::string Close() const { return text_.empty() ? "{}" : text_ + "}"; }

  private:
    std::string text_;
};

// Items must be JSON already. Each goes on its own line, with the comma at the end of the line
// before; no items give "[]".
std::string Array(const std::vector<std::string>& items) {
    std::string text = "[";
    for (std::size_t i = 0; i < items.size(); ++i) {
        text += (i > 0 ? ",\n" : "\n") + items[i];
    }
    return text + (items.empty() ? "]" : "\n]");
}

std::string Conversions() {
    std::vector<std::string> rows;
    for (const ConversionRow& row : ConversionRows()) {
        // The layout applies to every conversion, so it is listed without asking the table; the
        // other options follow in the order of kOptionScopes.
        std::vector<std::string> options{JsonString("layout")};
        for (const OptionScopeRow& scope : kOptionScopes) {
            // Applies is a pointer to a member of the row, so a new scope needs a row in the table
            // and no change here.
            if (row.*scope.Applies) {
                options.push_back(JsonString(scope.Name));
            }
        }
        std::string list = "[";
        for (std::size_t i = 0; i < options.size(); ++i) {
            list += (i > 0 ? "," : "") + options[i];
        }
        rows.push_back(JsonObject()
                           .Text("direction", DirectionName(row.Way))
                           .Text("format", row.Name)
                           .Raw("options", list + "]")
                           .Text("fileEnding", row.FileEnding)
                           .Text("label", row.WindowLabel)
                           .Close());
    }
    return Array(rows);
}

// A template so that the layout tables of both directions can share it; a row needs only these
// four members.
template <class Rows>
std::string LayoutList(const Rows& layouts) {
    std::vector<std::string> rows;
    for (const auto& row : layouts) {
        rows.push_back(JsonObject()
                           .Text("name", row.Name)
                           .Text("fields", row.Fields)
                           .Text("origin", row.Origin)
                           .Text("windowLabel", row.WindowLabel)
                           .Close());
    }
    return Array(rows);
}

std::string GroupList(Direction direction) {
    // The lambda is generic because the visitor picks the table by direction, and the row types
    // may differ.
    return VisitColumnGroups(direction, [](const auto& groups) {
        std::vector<std::string> rows;
        // A group is "chosen" when freshly constructed options have its flag set, so the
        // description follows the defaults of OutputOptions by itself.
        const OutputOptions defaults;
        for (const auto& row : groups) {
            rows.push_back(JsonObject()
                               .Text("name", row.Name)
                               .Raw("titles", "[" + JsonString(row.Headers[0]) + "," +
                                                  JsonString(row.Headers[1]) + "]")
                               .Raw("chosen", defaults.*row.Chosen ? "true" : "false")
                               .Text("help", row.Help)
                               .Text("windowLabel", row.WindowLabel)
                               .Close());
        }
        return Array(rows);
    });
}

}  // namespace

std::string JsonString(std::string_view text) {
    std::string json = "\"";
    for (const char c : text) {
        // Where char is signed, the bytes of Czech letters are negative and would pass for control
        // characters in the comparison with 0x20.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            json += '\\';
            json += c;
        } else if (c == '\n') {
            json += "\\n";
        } else if (c == '\t') {
            json += "\\t";
        } else if (byte < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            json += escaped;
        } else {
            json += c;  // UTF-8 passes as it is
        }
    }
    return json + "\"";
}

std::string ChoicesDescription() {
    std::vector<std::string> separators;
    for (const SeparatorRow& row : kSeparators) {
        separators.push_back(JsonObject()
                                 .Text("name", row.Name)
                                 .Text("value", std::string_view(&row.Value, 1))
                                 .Text("buttonLabel", row.ButtonLabel)
                                 .Text("listLabel", row.ListLabel)
                                 .Close());
    }
    std::vector<std::string> methods;
    for (const MethodRow& row : kMethods) {
        methods.push_back(JsonObject()
                              .Text("name", row.Name)
                              .Text("help", row.Help)
                              .Text("windowLabel", row.WindowLabel)
                              .Close());
    }
    // The member names are what the front-end looks up, so renaming one here changes its
    // interface.
    return JsonObject()
               .Raw("conversions", Conversions())
               .Raw("layouts", JsonObject()
                                   .Raw("forward", LayoutList(Layouts()))
                                   .Raw("inverse", LayoutList(InverseLayouts()))
                                   .Close())
               .Raw("columnGroups", JsonObject()
                                        .Raw("forward", GroupList(Direction::Forward))
                                        .Raw("inverse", GroupList(Direction::Inverse))
                                        .Close())
               .Raw("separators", Array(separators))
               .Raw("methods", Array(methods))
               .Close() +
           "\n";
}

}  // namespace quelbex
