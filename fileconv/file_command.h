// The file conversion command: what "Převeď" does on the file tab, and what the command-line
// companion's file mode runs. It takes what it needs as a plain request, so that it knows
// nothing of the window.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "fileconv/conversion_loop.h"
#include "fileconv/layouts.h"
#include "fileconv/output_options.h"
#include "transform/conversion_method.h"
#include "transform/point_conversion.h"

namespace quelbex {

// What the result file is: the text lines of the column groups, a GPX 1.1 file of waypoints
// (the way back only: WGS84 points for a receiver), or the surveyor's coordinate list (forward
// only); the column choices and header apply to the text lines alone.
enum class OutputFormat {
    Text,
    Gpx,
    SurveyorPoints,  // forward only: the surveyor's coordinate list, "číslo bodu Y X rest"
};

struct FileConversionRequest {
    std::string OutputName;  // exactly as typed; relative to the current directory
    std::string InputName;   // the name held by the open dialog; empty before the first choice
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

// What differs between the window and the command line: how the user is asked and told.
class FileCommandHost {
  public:
    virtual ~FileCommandHost() = default;
    // Asked before an existing output file is replaced (an existing regular file, not a
    // directory). The window's Yes/No confirmation box; true for Yes.
    virtual bool Confirm(const std::string& text, const std::string& caption) = 0;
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

// Runs the whole command for the window: every line is flushed to the file as soon as it is
// written. `record` is the caller's working storage; a forward conversion leaves the last
// record's values in it, the way back does not touch it.
FileConversionOutcome RunFileConversion(const FileConversionRequest& request,
                                        PointConversion& record, FileCommandHost& host);

// How the command touches its files; the defaults are the window's.
struct FileCommandSettings {
    // Flush every line (the window) or only when the buffer is full and at the end (the
    // command-line mode). The bytes written are the same.
    bool FlushEveryLine = true;
    // "-" as InputName means standard input, as OutputName standard output (command line).
    bool DashMeansStandardStreams = false;
    // Threads that convert the records when the output is buffered and the input is a regular
    // file of more than two blocks: in blocks of lines read apart for a layout that allows it
    // (Blocks in its row, and the way back), else (GPX) read in order on the calling thread and
    // converted in blocks of records. Otherwise, and with 1, records are converted one after
    // another on the calling thread. The bytes and messages are the same either way.
    unsigned Threads = 1;
    std::size_t BlockBytes = BlockSettings{}.BlockBytes;  // input bytes per block
};

FileConversionOutcome RunFileConversion(const FileConversionRequest& request,
                                        PointConversion& record, FileCommandHost& host,
                                        const FileCommandSettings& settings);

// "Řádky s chybným formátem nebyly převedeny: " and the line numbers; after the first
// `shown.size()` of `total` lines, ", … (celkem N)".
std::string SkippedLinesMessage(const std::vector<std::uint64_t>& shown, std::uint64_t total);

// Why heights cannot be converted as asked: by the published method, or from GPX input, whose
// ele is no ETRS89 ellipsoidal height.
inline constexpr const char* kHeightsNeedCuzk =
    "Výšky převádí jen přesný převod ČÚZK (ETRS89); zveřejněné parametry převádějí body ve "
    "výšce 0";
inline constexpr const char* kNoHeightsFromGpx =
    "Výšky z GPX převést nelze: ele v GPX není obecně elipsoidická výška ETRS89";

// "Bod leží mimo oblast opravné tabulky ČÚZK – nepřevedené řádky: " and the line numbers, cut
// short in the same way.
std::string OutsideTableLinesMessage(const std::vector<std::uint64_t>& shown, std::uint64_t total);

}  // namespace quelbex
