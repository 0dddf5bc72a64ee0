#include "fileconv/layouts.h"

#include <array>

#include "fileconv/ascii_layout.h"
#include "fileconv/line_records.h"
#include "fileconv/name_table.h"
#include "fileconv/waypoint_layout.h"

namespace quelbex {

namespace {

template <LineGrammar grammar>
std::unique_ptr<RecordSource> OpenLines(TextInput& input) {
    return std::make_unique<LineRecords>(input, grammar);
}

constexpr std::array<LayoutRow, 2> kLayouts = {{
    {InputLayout::Ascii, "ascii", "id, délka, šířka[, další sloupce]", "",
     OpenLines<ParseAsciiLine>},
    {InputLayout::WaypointPlus, "waypoint", "délka, šířka, id, další sloupce",
     "export Waypoint+ pro CartaLinx", OpenLines<ParseWaypointPlusLine>},
}};

}  // namespace

std::span<const LayoutRow> Layouts() {
    return kLayouts;
}

const LayoutRow* FindLayout(std::string_view name) {
    return FindByName(Layouts(), name);
}

const LayoutRow* FindLayout(InputLayout value) {
    for (const LayoutRow& row : kLayouts) {
        if (row.Value == value) {
            return &row;
        }
    }
    return nullptr;
}

}  // namespace quelbex
