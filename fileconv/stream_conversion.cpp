/*
 * Runs a whole conversion from an open input to an open output. ConvertStream turns down
 * impossible requests, converts the records, flushes, then makes messages and an outcome from the
 * summary. The table kConversions ties a direction and an output format to a function, and the
 * steps look the row up and call through it; the functions open the layout's reader, add heights
 * when asked, and run as one stream or in blocks. RefusedRequest and MissingLayout have to pass
 * first, in that order, because later steps rely on the row and the layout being found.
 */
#include "fileconv/stream_conversion.h"

#include <memory>
#include <optional>

#include "fileconv/readers/height_field.h"
#include "fileconv/readers/number_reader.h"
#include "fileconv/writers/gpx_writer.h"
#include "fileconv/writers/result_line.h"
#include "fileconv/writers/surveyor_points_writer.h"
#include "transform/angle.h"

namespace quelbex {

namespace {

constexpr const char* kChooseLayout = "Vyber formát vstupního souboru";
constexpr const char* kReadFailed = "Čtení vstupního souboru se nezdařilo";
constexpr const char* kWriteFailed = "Zápis do výstupního souboru se nezdařil";
constexpr const char* kNoSuchFormat = "Výstup GPX je možný jen při převodu S-JTSK → WGS84";
constexpr const char* kNoSuchListFormat =
    "Seznam souřadnic je možný jen při převodu WGS84 → S-JTSK";

// How the blocks of a forward layout are read, heights among them when asked for.
BlockRecords<PointRecord> BlocksOf(const LayoutRow& layout, const OutputOptions& options) {
    // A null height reader is how the block conversion learns that no heights are wanted.
    return {layout.Open, layout.Blocks, options.Heights ? layout.ReadHeight : nullptr};
}

// Everything between opening the files and closing them: the records of `in` converted into
// `out`, with the header or the GPX frame; on several threads when `blocks` is given: in blocks
// of lines when the layout may be read in blocks, else read here as one stream and converted in
// blocks of records.
ConversionSummary ConvertForwardText(TextInput& in, ResultOutput& out, const OutputOptions& options,
                                     ConversionMethod method, const LayoutRow* layout,
                                     const InverseLayoutRow*, const BlockSettings* blocks,
                                     PointConversion& record) {
    // Here the conversion opens the layout itself, so the titles aren't known yet at this point;
    // the header is therefore written from a callback that receives them.
    if (blocks != nullptr && layout->Blocks.Apart) {
        return ConvertRecordBlocks(in, BlocksOf(*layout, options), out, options, record,
                                   WriteResultLine, method, *blocks, [&](InputTitles titles) {
                                       if (options.HeaderLine) {
                                           WriteHeader(out, options, titles);
                                       }
                                   });
    }
    const std::unique_ptr<RecordSource> lines = layout->Open(in);
    // The height reader wraps `*lines` instead of replacing it, so `lines` has to live as long.
    // Declared after it, the wrapper is destroyed first.
    std::optional<HeightRecords<PointRecord>> withHeights;
    if (options.Heights) {
        withHeights.emplace(*lines, layout->ReadHeight);
    }
    RecordSource& records = withHeights ? static_cast<RecordSource&>(*withHeights) : *lines;
    if (options.HeaderLine) {
        WriteHeader(out, options, records.Titles());
    }
    // With the output already failed there is no point in reading the input. The empty summary
    // hides nothing: the failure sticks in `out`, so ConvertStream's Flush returns false and the
    // outcome is WriteFailed.
    if (out.Failed()) {
        return {};
    }
    if (blocks != nullptr) {  // read as one stream here, converted in blocks on the threads
        return ConvertRecordBlocks(records, out, options, record, WriteResultLine, method, *blocks);
    }
    return ConvertRecords(records, out, options, record, WriteResultLine, method);
}

// The way back's records of `in` in `layout`, each written by `write`; in blocks when `blocks` is
// given (every line of the way back's layouts is read on its own).
ConversionSummary ConvertInverseRecords(TextInput& in, ResultOutput& out,
                                        const OutputOptions& options, ConversionMethod method,
                                        const InverseLayoutRow* layout, const BlockSettings* blocks,
                                        InverseRecordWriter write) {
    // The way back needs its own kind of record; the PointConversion that the callers receive
    // serves the forward way and stays unused here.
    InverseConversion record;
    if (blocks != nullptr) {
        const BlockRecords<SjtskRecord> records{
            layout->Open, {true}, options.Heights ? layout->ReadHeight : nullptr};
        return ConvertRecordBlocks(in, records, out, options, record, write, method, *blocks);
    }
    const std::unique_ptr<SjtskRecordSource> lines = layout->Open(in);
    std::optional<HeightRecords<SjtskRecord>> withHeights;
    if (options.Heights) {
        withHeights.emplace(*lines, layout->ReadHeight);
    }
    SjtskRecordSource& records =
        withHeights ? static_cast<SjtskRecordSource&>(*withHeights) : *lines;
    return ConvertRecords(records, out, options, record, write, method);
}

// The coordinate list has no header: its first line is already a point.
ConversionSummary ConvertForwardPoints(TextInput& in, ResultOutput& out,
                                       const OutputOptions& options, ConversionMethod method,
                                       const LayoutRow* layout, const InverseLayoutRow*,
                                       const BlockSettings* blocks, PointConversion& record) {
    // The same three paths as in ConvertForwardText, but without a header there is no callback for
    // titles and no early test of the output.
    if (blocks != nullptr && layout->Blocks.Apart) {
        return ConvertRecordBlocks(in, BlocksOf(*layout, options), out, options, record,
                                   WriteSurveyorPointsLine, method, *blocks);
    }
    const std::unique_ptr<RecordSource> lines = layout->Open(in);
    std::optional<HeightRecords<PointRecord>> withHeights;
    if (options.Heights) {
        withHeights.emplace(*lines, layout->ReadHeight);
    }
    RecordSource& records = withHeights ? static_cast<RecordSource&>(*withHeights) : *lines;
    if (blocks != nullptr) {
        return ConvertRecordBlocks(records, out, options, record, WriteSurveyorPointsLine, method,
                                   *blocks);
    }
    return ConvertRecords(records, out, options, record, WriteSurveyorPointsLine, method);
}

ConversionSummary ConvertInverseText(TextInput& in, ResultOutput& out, const OutputOptions& options,
                                     ConversionMethod method, const LayoutRow*,
                                     const InverseLayoutRow* layout, const BlockSettings* blocks,
                                     PointConversion&) {
    // Written before any input is read, with empty titles, so unlike the forward header it doesn't
    // depend on the input. It has to come before the records, which go straight to `out`.
    if (options.HeaderLine) {
        WriteHeader(out, options, {}, Direction::Inverse);
    }
    if (out.Failed()) {
        return {};
    }
    return ConvertInverseRecords(in, out, options, method, layout, blocks, WriteResultLine);
}

// The rest without the comma and blanks that part it from the coordinates.
std::string_view Description(std::string_view rest) {
    const auto skipBlanks = [&] {
        while (!rest.empty() && IsBlank(rest.front())) {
            rest.remove_prefix(1);
        }
    };
    skipBlanks();
    // Only one comma is dropped, with the blanks on both sides of it: " , kostel" gives "kostel",
    // while ",, kostel" gives ", kostel". An empty rest, or one of blanks alone, gives an empty
    // description.
    if (!rest.empty() && rest.front() == ',') {
        rest.remove_prefix(1);
        skipBlanks();
    }
    return rest;
}

// Every pair the way back accepts has a finite WGS84 point in range, so no waypoint is refused.
// With heights the normal height H is the waypoint's ele: a receiver's elevation is above the
// sea, as H is, not above the ellipsoid.
void WriteWaypoint(ResultOutput& out, std::string_view id, std::string_view rest,
                   const InverseConversion& c, const OutputOptions& options) {
    // The conversion holds radians and GPX wants degrees. The writer is made anew for every
    // waypoint and is not the one that wrote the frame, so nothing a GpxWriter remembers can pass
    // between Begin, the waypoints and End.
    GpxWriter(out).WriteWaypoint(id, static_cast<double>(RadiansToDegrees(c.LonWgs)),
                                 static_cast<double>(RadiansToDegrees(c.LatWgs)), Description(rest),
                                 options.Heights ? std::optional(c.HeightBpv) : std::nullopt);
}

ConversionSummary ConvertInverseGpx(TextInput& in, ResultOutput& out, const OutputOptions& options,
                                    ConversionMethod method, const LayoutRow*,
                                    const InverseLayoutRow* layout, const BlockSettings* blocks,
                                    PointConversion&) {
    GpxWriter gpx(out);
    gpx.Begin();
    if (out.Failed()) {
        return {};
    }
    const ConversionSummary summary =
        ConvertInverseRecords(in, out, options, method, layout, blocks, WriteWaypoint);
    // Runs whatever the summary says, so a conversion that stopped on a read failure or a fault
    // still gets its frame closed after the waypoints already written.
    gpx.End();
    return summary;
}

// In the order of the output formats' words on the command line: text, gpx, points.
constexpr ConversionRow kConversions[] = {
    {Direction::Forward, OutputFormat::Text, "text", "převodem do S-JTSK", "Text (sloupce)",
     "_jtsk.txt", "řádky se sloupci zvolenými v --columns", true, true, true, true,
     ConvertForwardText},
    {Direction::Inverse, OutputFormat::Text, "text", "--inverse", "Text (sloupce)", "_wgs84.txt",
     "řádky se sloupci zvolenými v --columns", false, true, true, true, ConvertInverseText},
    {Direction::Inverse, OutputFormat::Gpx, "gpx", "--output-format gpx", "GPX (body pro GPS)",
     "_wgs84.gpx", "soubor GPX 1.1 s body (wpt) pro přijímač GPS", false, false, false, false,
     ConvertInverseGpx},
    {Direction::Forward, OutputFormat::SurveyorPoints, "points", "--output-format points",
     "Seznam Y X", "_jtsk.txt",
     "seznam souřadnic „číslo bodu Y X zbytek“\n(Y a X se dvěma desetinnými místy, sloupce\n"
     "zarovnané mezerami; s --third-quadrant -Y -X)",
     true, false, false, false, ConvertForwardPoints},
};

}  // namespace

std::span<const ConversionRow> ConversionRows() {
    return kConversions;
}

// Null when the table has no such pair, as for forward GPX or an inverse coordinate list.
// RefusedRequest relies on this to turn a request down.
const ConversionRow* FindConversion(Direction way, OutputFormat format) {
    for (const ConversionRow& row : kConversions) {
        if (row.Way == way && row.Format == format) {
            return &row;
        }
    }
    return nullptr;
}

// The index counts only the rows of the given way, in table order, as a list of formats for one
// direction would. Null when it is negative or past the last such row.
const ConversionRow* ConversionAt(Direction way, int index) {
    for (const ConversionRow& row : kConversions) {
        // The order of the tests matters: the index goes down only on rows of the right way. For
        // Inverse and 1, the first row is passed over, the inverse text row takes the index from 1
        // to 0, and the GPX row is returned.
        if (row.Way == way && index-- == 0) {
            return &row;
        }
    }
    return nullptr;
}

namespace {

// `lead`, then the line numbers; after the first `shown.size()` of `total`, ", … (celkem N)".
std::string LinesMessage(std::string text, const std::vector<std::uint64_t>& shown,
                         std::uint64_t total) {
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (i > 0) {
            text += ", ";
        }
        text += std::to_string(shown[i]);
    }
    // `shown` may hold just the first of the lines, while `total` counts them all: 3 and 7 out of
    // 5 give "3, 7, … (celkem 5)". When the two agree, the list is complete and gets no ending.
    if (total > shown.size()) {
        text += ", … (celkem " + std::to_string(total) + ")";
    }
    return text;
}

}  // namespace

std::string SkippedLinesMessage(const std::vector<std::uint64_t>& shown, std::uint64_t total) {
    return LinesMessage("Řádky s chybným formátem nebyly převedeny: ", shown, total);
}

std::string OutsideTableLinesMessage(const std::vector<std::uint64_t>& shown, std::uint64_t total) {
    return LinesMessage(std::string(kOutsideTableMessage) + " – nepřevedené řádky: ", shown, total);
}

// An empty result means the request may go on; otherwise the message has been shown and the caller
// returns the outcome. Nothing is read or written here.
std::optional<FileConversionOutcome> RefusedRequest(const ConversionRequest& request,
                                                    MessageHost& host) {
    const ConversionRow* conversion = FindConversion(request.Direction, request.Format);
    if (conversion == nullptr) {
        // Text has a row for both directions, so the pairs that can be absent are forward GPX and
        // the inverse coordinate list; one test is enough to choose the message.
        host.ShowMessage(request.Format == OutputFormat::Gpx ? kNoSuchFormat : kNoSuchListFormat);
        return FileConversionOutcome::NoSuchFormat;
    }
    if (request.Heights) {
        const LayoutRow* layout =
            conversion->Way == Direction::Forward ? FindLayout(request.Layout) : nullptr;
        // The method is tested before the layout, so a request wrong in both gets just the message
        // about the method.
        if (request.Method != ConversionMethod::Cuzk) {
            host.ShowMessage(kHeightsNeedCuzk);
            return FileConversionOutcome::NoHeights;
        }
        // The layout is null on the way back and also when a forward layout wasn't found. The
        // latter is passed over here and left to MissingLayout, which has its own message for it.
        if (layout != nullptr && layout->ReadHeight == nullptr) {
            host.ShowMessage(kNoHeightsFromGpx);
            return FileConversionOutcome::NoHeights;
        }
    }
    return std::nullopt;
}

// Call it only after RefusedRequest has let the request through: the row is used at once, so the
// pair has to be in the table.
std::optional<FileConversionOutcome> MissingLayout(const ConversionRequest& request,
                                                   MessageHost& host) {
    const ConversionRow* conversion = FindConversion(request.Direction, request.Format);
    const bool found = conversion->Way == Direction::Forward
                           ? FindLayout(request.Layout) != nullptr
                           : FindInverseLayout(request.InverseLayout) != nullptr;
    if (!found) {
        host.ShowMessage(kChooseLayout);
        return FileConversionOutcome::NoLayout;
    }
    return std::nullopt;
}

// Needs a request that passed both checks. Just one of the two layout pointers is then set, by
// direction, and the row's function uses that one and ignores the other.
ConversionSummary ConvertRequestRecords(const ConversionRequest& request, TextInput& input,
                                        ResultOutput& output, PointConversion& record,
                                        const BlockSettings* blocks) {
    const ConversionRow* conversion = FindConversion(request.Direction, request.Format);
    const LayoutRow* layout =
        conversion->Way == Direction::Forward ? FindLayout(request.Layout) : nullptr;
    const InverseLayoutRow* inverseLayout =
        conversion->Way == Direction::Forward ? nullptr : FindInverseLayout(request.InverseLayout);
    // A copy, since the request is const. Quoting and Heights are set here from the layout and the
    // request, so whatever request.Options holds in those two fields has no effect.
    OutputOptions options = request.Options;
    options.Quoting = layout != nullptr ? layout->Quoting : TextQuoting::None;
    options.Heights = request.Heights;
    return conversion->Convert(input, output, options, request.Method, layout, inverseLayout,
                               blocks, record);
}

FileConversionOutcome ReportSummary(const ConversionSummary& summary, bool written,
                                    MessageHost& host, const std::string& reason) {
    // A failed write outranks everything else: the counts describe lines that may not have reached
    // the output, so no other message is shown.
    if (!written) {
        host.ShowMessage(reason.empty() ? std::string(kWriteFailed)
                                        : std::string(kWriteFailed) + ": " + reason);
        return FileConversionOutcome::WriteFailed;
    }
    // The messages add up, but one outcome is returned, the gravest first: read failure, fault,
    // then skipped lines. A read that fails after 3 skipped lines shows two messages and returns
    // ReadFailed.
    if (summary.ReadFailed) {
        host.ShowMessage(kReadFailed);
    }
    if (!summary.Fault.empty()) {
        host.ShowMessage(summary.Fault);
    }
    if (summary.SkippedCount > 0) {
        host.ShowMessage(SkippedLinesMessage(summary.FirstSkipped, summary.SkippedCount));
    }
    if (summary.OutsideCount > 0) {
        host.ShowMessage(OutsideTableLinesMessage(summary.FirstOutside, summary.OutsideCount));
    }
    if (summary.ReadFailed) {
        return FileConversionOutcome::ReadFailed;
    }
    if (!summary.Fault.empty()) {
        return FileConversionOutcome::NotInLayout;
    }
    return summary.SkippedCount > 0 || summary.OutsideCount > 0
               ? FileConversionOutcome::LinesSkipped
               : FileConversionOutcome::Converted;
}

// A refused request returns before the output is touched. `record` is passed in by the caller and
// used on the forward way.
FileConversionOutcome ConvertStream(const ConversionRequest& request, TextInput& input,
                                    ResultOutput& output, MessageHost& host,
                                    PointConversion& record, const BlockSettings* blocks) {
    if (const auto refused = RefusedRequest(request, host)) {
        return *refused;
    }
    if (const auto missing = MissingLayout(request, host)) {
        return *missing;
    }
    const ConversionSummary summary = ConvertRequestRecords(request, input, output, record, blocks);
    // The last buffered bytes reach the stream only here, so success can't be judged earlier. A
    // write that failed midway makes this false as well, because the output remembers it.
    const bool written = output.Flush();
    return ReportSummary(summary, written, host);
}

}  // namespace quelbex
