// The input layouts by name: the one table that the file command, the command line, the window's
// list and the tests all read. A new layout is one row here plus its reader.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "fileconv/output_options.h"
#include "fileconv/readers/text_input.h"
#include "fileconv/record_source.h"

namespace quelbex {

enum class InputLayout {
    None = -1,  // nothing chosen yet
    Ascii = 0,
    WaypointPlus = 1,
    Gpx = 2,
    SpreadsheetCsv = 3,
};

struct LayoutRow {
    InputLayout Value;
    std::string_view Name;         // the command line's word for it
    std::string_view Fields;       // its fields in file order, Czech, for help texts and messages
    std::string_view Origin;       // where such files come from, Czech; may be empty
    std::string_view WindowLabel;  // its item in the window's list of input layouts
    // The records of an input in this layout; `input` must outlive the source.
    std::unique_ptr<RecordSource> (*Open)(TextInput& input);
    // How its ids and rests are written into the result lines.
    TextQuoting Quoting;
    // The height in a record's rest (the first field); nullptr for a layout whose heights are
    // not ETRS89 ellipsoidal heights (GPX's ele).
    std::optional<double> (*ReadHeight)(std::string_view rest);
    // Whether blocks of lines may be read apart, on several threads: for a layout whose lines are
    // read each on its own, or whose start settles how the rest is read (the spreadsheet's
    // separator).
    BlockReading<PointRecord> Blocks{};
};

// In the order of the window's list, which is filled from them.
std::span<const LayoutRow> Layouts();

// nullptr for a name or value that no row has (InputLayout::None among them).
const LayoutRow* FindLayout(std::string_view name);
const LayoutRow* FindLayout(InputLayout value);

// The input layouts of the way back, files of S-JTSK points. A new one is a row here and its
// grammar, as for the forward layouts.
enum class InverseLayout {
    Ascii = 0,           // id, A, B[, rest]: any notation, decided per line
    SurveyorPoints = 1,  // the surveyor's coordinate list: číslo bodu Y X [Z] [kód …]
};

struct InverseLayoutRow {
    InverseLayout Value;
    std::string_view Name;         // the command line's word for it
    std::string_view Fields;       // its fields in file order, Czech, for help texts
    std::string_view Origin;       // where such files come from, Czech; may be empty
    std::string_view WindowLabel;  // its item in the fourth tab's list of input layouts
    std::unique_ptr<SjtskRecordSource> (*Open)(TextInput& input);
    // The height in a record's rest, with heights.
    std::optional<double> (*ReadHeight)(std::string_view rest);
};

// The first is the default.
std::span<const InverseLayoutRow> InverseLayouts();
const InverseLayoutRow* FindInverseLayout(std::string_view name);
const InverseLayoutRow* FindInverseLayout(InverseLayout value);

}  // namespace quelbex
