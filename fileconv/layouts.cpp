/*
 * Holds two constant tables, one for WGS84 input and one for S-JTSK input, that tie each layout's
 * names and Czech texts to the functions that open and interpret it. A caller finds a row by name
 * or enum value and calls its Open pointer with a TextInput to get a source of records. The small
 * templates ahead of the tables give readers with different constructors one function-pointer
 * type.
 */
#include "fileconv/layouts.h"

#include <array>

#include "fileconv/name_table.h"
#include "fileconv/readers/ascii_layout.h"
#include "fileconv/readers/csv_reader.h"
#include "fileconv/readers/gpx_reader.h"
#include "fileconv/readers/height_field.h"
#include "fileconv/readers/line_records.h"
#include "fileconv/readers/surveyor_points_layout.h"
#include "fileconv/readers/waypoint_layout.h"

namespace quelbex {

namespace {

// The grammar is a template argument because a row stores a plain function pointer, which carries
// no state: OpenLines<ParseAsciiLine> and OpenLines<ParseWaypointPlusLine> are two functions of
// one type.
template <LineGrammar grammar>
std::unique_ptr<RecordSource> OpenLines(TextInput& input) {
    return std::make_unique<LineRecords>(input, grammar);
}

// For sources whose constructor takes the input alone.
template <typename Source>
std::unique_ptr<RecordSource> Open(TextInput& input) {
    return std::make_unique<Source>(input);
}

// Lookups compare Value, so the order here matters only to users of the whole span. The Gpx row
// gives no Blocks and keeps the default.
constexpr LayoutRow kLayouts[] = {
    {InputLayout::Ascii,
     "ascii",
     "id, délka, šířka[, další sloupce]",
     "",
     "ASCII (id, délka, šířka)",
     OpenLines<ParseAsciiLine>,
     TextQuoting::None,
     ReadLineHeight,
     {true}},
    {InputLayout::WaypointPlus,
     "waypoint",
     "délka, šířka, id, další sloupce",
     "export Waypoint+ pro CartaLinx",
     "Waypoint+ (export pro CartaLinx)",
     OpenLines<ParseWaypointPlusLine>,
     TextQuoting::None,
     ReadLineHeight,
     {true}},
    {InputLayout::Gpx, "gpx", "body, trasy a stopy GPX: name, lon, lat; ele a time jako zbytek",
     "GPS přijímače, telefony a mapové servery", "GPX (body, trasy, stopy)", Open<GpxReader>,
     TextQuoting::IdAndRest, nullptr},
    {InputLayout::SpreadsheetCsv,
     "csv",
     "id;délka;šířka[;další sloupce]",
     "CSV z tabulkového procesoru: středník nebo tabulátor, desetinná čárka nebo tečka",
     "CSV z tabulkového procesoru (středník, desetinná čárka)",
     Open<CsvReader>,
     TextQuoting::Id,
     ReadCsvHeight,
     {true, OpenCsvLater, CsvStartLines, 2, OpenCsvStart}},
};

template <SjtskLineGrammar grammar>
std::unique_ptr<SjtskRecordSource> OpenSjtskLines(TextInput& input) {
    return std::make_unique<SjtskLineRecords>(input, grammar);
}

constexpr InverseLayoutRow kInverseLayouts[] = {
    {InverseLayout::Ascii, "ascii", "id, A, B[, další sloupce] v kterémkoli zápisu S-JTSK", "",
     "id A B", OpenSjtskLines<ParseSjtskAsciiLine>, ReadLineHeight},
    {InverseLayout::SurveyorPoints, "points", "číslo bodu Y X [Z] [kód …] oddělené mezerami",
     "seznam souřadnic z geodetického software; Y X kladné nebo -Y -X", "Seznam",
     OpenSjtskLines<ParseSurveyorPointsLine>, ReadSurveyorHeight},
};

}  // namespace

std::span<const InverseLayoutRow> InverseLayouts() {
    return kInverseLayouts;
}

// The comparison is exact, so "ASCII" does not find "ascii".
const InverseLayoutRow* FindInverseLayout(std::string_view name) {
    return FindByName(InverseLayouts(), name);
}

const InverseLayoutRow* FindInverseLayout(InverseLayout value) {
    for (const InverseLayoutRow& row : kInverseLayouts) {
        if (row.Value == value) {
            return &row;
        }
    }
    return nullptr;
}

std::span<const LayoutRow> Layouts() {
    return kLayouts;
}

const LayoutRow* FindLayout(std::string_view name) {
    return FindByName(Layouts(), name);
}

// Searches instead of indexing with the value, because None is -1 and would fall before the array.
const LayoutRow* FindLayout(InputLayout value) {
    for (const LayoutRow& row : kLayouts) {
        if (row.Value == value) {
            return &row;
        }
    }
    return nullptr;
}

}  // namespace quelbex
