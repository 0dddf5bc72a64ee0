// A conversion from a byte source to a result sink, with no file names: what the file command
// runs once it has opened its files, and what a front-end without files (memory to memory)
// runs as it is.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fileconv/conversion_loop.h"
#include "fileconv/layouts.h"
#include "fileconv/output_options.h"
#include "fileconv/readers/text_input.h"
#include "fileconv/writers/result_output.h"
#include "transform/conversion_method.h"
#include "transform/point_conversion.h"

namespace quelbex {

// What the result is: the text lines of the column groups, a GPX 1.1 file of waypoints (the way
// back only: WGS84 points for a receiver), or the surveyor's coordinate list (forward only); the
// column choices and header apply to the text lines alone.
enum class OutputFormat {
    Text,
    Gpx,
    SurveyorPoints,  // forward only: the surveyor's coordinate list, "číslo bodu Y X rest"
};

// Everything that decides the result's bytes.
struct ConversionRequest {
    InputLayout Layout = InputLayout::None;  // forward only
    OutputOptions Options{};
    ConversionMethod Method = ConversionMethod::Published;  // both directions
    quelbex::Direction Direction = quelbex::Direction::Forward;
    OutputFormat Format = OutputFormat::Text;
    // The first field of each record's rest is a height (the ČÚZK method only): the ETRS89
    // ellipsoidal height h forward, the normal height H (Bpv) back. A record without one is a
    // bad line.
    bool Heights = false;
    quelbex::InverseLayout InverseLayout = quelbex::InverseLayout::Ascii;  // the way back only
};

// One way a stream can be converted: a direction and an output format. The command line's
// option scopes, the window's lists and the web page's description are read from these rows.
struct ConversionRow {
    quelbex::Direction Way;
    OutputFormat Format;
    std::string_view Name;         // the command line's word for the output format
    std::string_view CallName;     // how the command line's errors name such a call
    std::string_view WindowLabel;  // the item of the window's list of output formats
    std::string_view FileEnding;   // the window's proposed ending of the result file's name
    std::string_view Help;  // Czech, for the command line's help; each '\n' starts a further line
    // Which of the output options apply; the input layout always does.
    bool ThirdQuadrant;
    bool Columns;
    bool Header;
    bool Separator;
    // The records of `in`, in the request's layout of the row's direction (nullptr for the
    // other direction), converted into `out`; `blocks`: nullptr to convert record after record.
    ConversionSummary (*Convert)(TextInput& in, ResultOutput& out, const OutputOptions& options,
                                 ConversionMethod method, const LayoutRow* layout,
                                 const InverseLayoutRow* inverseLayout, const BlockSettings* blocks,
                                 PointConversion& record);
};

// The options that apply to some conversions only, by the command line's name (without "--").
struct OptionScopeRow {
    std::string_view Name;
    bool ConversionRow::*Applies;
};
inline constexpr OptionScopeRow kOptionScopes[] = {
    {"third-quadrant", &ConversionRow::ThirdQuadrant},
    {"columns", &ConversionRow::Columns},
    {"header", &ConversionRow::Header},
    {"separator", &ConversionRow::Separator},
};

// Each output format once per direction that has it; within a direction in the order of the
// window's list.
std::span<const ConversionRow> ConversionRows();
// nullptr for a format the direction does not have.
const ConversionRow* FindConversion(Direction way, OutputFormat format);
// The `index`th row of the direction, as a list of its formats shows them; nullptr past its end.
const ConversionRow* ConversionAt(Direction way, int index);

// How the user is told.
class MessageHost {
  public:
    virtual ~MessageHost() = default;
    // The simple message dialog with one "OK" button.
    virtual void ShowMessage(const std::string& text) = 0;
};

enum class FileConversionOutcome {
    Declined,          // the user kept the existing output file
    NoLayout,          // no input layout chosen
    NoSuchFormat,      // an output format the direction does not have (GPX forward, the
                       // coordinate list back)
    NoHeights,         // heights asked of the published method or of GPX input
    SameFile,          // input and output name the same file
    InputUnreadable,   // "Soubor nelze otevřít"; the output was not touched
    OutputUnwritable,  // the output could not be opened; nothing was read
    WriteFailed,       // a write failed: an output file stays as it was before (or absent);
                       // on standard output the lines before it stay
    ReadFailed,        // the input could not be read to its end; the lines before it stay
    NotInLayout,       // the input as a whole is not in the chosen layout (a broken GPX file);
                       // the records before the fault stay
    Converted,         // every record converted
    LinesSkipped,      // converted, but some lines were not records, or were points outside
                       // the ČÚZK table, and were reported
};

// The whole conversion of `input` into `output`: the request checked (each refusal shown to
// `host`), the records converted, the output flushed, and the outcome reported as the file
// command reports it. `record` is the caller's working storage; a forward conversion leaves the
// last record's values in it. `blocks`: null to convert record after record on this thread;
// otherwise the input is read and converted in blocks on the threads, with the same bytes.
FileConversionOutcome ConvertStream(const ConversionRequest& request, TextInput& input,
                                    ResultOutput& output, MessageHost& host,
                                    PointConversion& record, const BlockSettings* blocks = nullptr);

// The parts of ConvertStream, for the file command, which asks its own questions between them.

// A format the direction lacks, or heights that cannot be converted as asked: shown and returned.
std::optional<FileConversionOutcome> RefusedRequest(const ConversionRequest& request,
                                                    MessageHost& host);
// No input layout chosen: shown and returned.
std::optional<FileConversionOutcome> MissingLayout(const ConversionRequest& request,
                                                   MessageHost& host);
// The records converted; the request must have passed both checks above.
ConversionSummary ConvertRequestRecords(const ConversionRequest& request, TextInput& input,
                                        ResultOutput& output, PointConversion& record,
                                        const BlockSettings* blocks);
// The summary's messages shown in their order, and the outcome; `written`: every byte reached
// the output; `reason`: why not, in the user's words, when the system said.
FileConversionOutcome ReportSummary(const ConversionSummary& summary, bool written,
                                    MessageHost& host, const std::string& reason = {});

// "Řádky s chybným formátem nebyly převedeny: " and the line numbers; after the first
// `shown.size()` of `total` lines, ", … (celkem N)".
std::string SkippedLinesMessage(const std::vector<std::uint64_t>& shown, std::uint64_t total);

// "Bod leží mimo oblast opravné tabulky ČÚZK – nepřevedené řádky: " and the line numbers, cut
// short in the same way.
std::string OutsideTableLinesMessage(const std::vector<std::uint64_t>& shown, std::uint64_t total);

// Why heights cannot be converted as asked: by the published method, or from GPX input, whose
// ele is no ETRS89 ellipsoidal height.
inline constexpr const char* kHeightsNeedCuzk =
    "Výšky převádí jen přesný převod ČÚZK (ETRS89); zveřejněné parametry převádějí body ve "
    "výšce 0";
inline constexpr const char* kNoHeightsFromGpx =
    "Výšky z GPX převést nelze: ele v GPX není obecně elipsoidická výška ETRS89";

}  // namespace quelbex
