// libFuzzer target over the point-file readers: any bytes, any layout, any options. Besides the
// sanitizers it checks that every non-blank line is either written or reported, that the line
// layouts and the spreadsheet's give the same bytes cut into blocks on two threads (with heights
// too), that GPX input gives the same bytes and fault with its records converted in blocks on two
// threads, and that GPX written from whatever the GPX and spreadsheet readers hand out reads back
// as the same points.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fileconv/conversion_loop.h"
#include "fileconv/layouts.h"
#include "fileconv/readers/ascii_layout.h"
#include "fileconv/readers/csv_reader.h"
#include "fileconv/readers/gpx_reader.h"
#include "fileconv/readers/height_field.h"
#include "fileconv/readers/line_records.h"
#include "fileconv/readers/number_reader.h"
#include "fileconv/readers/text_input.h"
#include "fileconv/readers/waypoint_layout.h"
#include "fileconv/writers/gpx_writer.h"
#include "fileconv/writers/result_line.h"
#include "fileconv/writers/result_output.h"
#include "transform/coordinate_check.h"
#include "transform/notation_forms.h"
#include "transform/point_notation.h"

namespace {

void Require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "violated: %s\n", what);
        std::abort();
    }
}

// Lines and non-blank lines of `data`, counted straight from the line rules: Ctrl-Z ends the
// data; CR LF, LF and a lone CR end a line; a last line without a line end counts.
void CountLines(std::string_view data, std::uint64_t& lines, std::uint64_t& nonBlank) {
    lines = nonBlank = 0;
    bool open = false;     // some byte of the current line seen
    bool content = false;  // a non-blank byte in it
    for (std::size_t i = 0; i < data.size(); ++i) {
        const char c = data[i];
        if (c == 26) {
            break;
        }
        if (c == '\r' || c == '\n') {
            ++lines;
            nonBlank += content ? 1 : 0;
            open = content = false;
            if (c == '\r' && i + 1 < data.size() && data[i + 1] == '\n') {
                ++i;
            }
            continue;
        }
        open = true;
        content = content || !quelbex::IsBlank(c);
    }
    if (open) {
        ++lines;
        nonBlank += content ? 1 : 0;
    }
}

std::FILE* OpenBytes(std::string_view text) {
    // fmemopen refuses an empty buffer; an empty file reads the same from a one-byte one at its
    // end.
    static char empty = 0;
    std::FILE* in = text.empty() ? fmemopen(&empty, 1, "rb")
                                 : fmemopen(const_cast<char*>(text.data()), text.size(), "rb");
    Require(in != nullptr, "fmemopen");
    if (text.empty()) {
        std::fgetc(in);
    }
    return in;
}

bool OneLine(std::string_view text) {
    return text.find_first_of("\t\r\n") == std::string_view::npos;
}

struct Point {
    std::string Id;
    double Longitude, Latitude;
};

// The points as GPX waypoints, read back through the GPX reader.
std::vector<Point> ThroughGpx(const std::vector<Point>& points,
                              const std::vector<std::string>& rests, std::size_t chunk) {
    char* written = nullptr;
    std::size_t writtenSize = 0;
    std::FILE* out = open_memstream(&written, &writtenSize);
    Require(out != nullptr, "open_memstream");
    {
        quelbex::ResultOutput output(out, false, 64);
        quelbex::GpxWriter gpx(output);
        gpx.Begin();
        for (std::size_t i = 0; i < points.size(); ++i) {
            Require(
                gpx.WriteWaypoint(points[i].Id, points[i].Longitude, points[i].Latitude, rests[i]),
                "every record written as a waypoint");
        }
        gpx.End();
        Require(output.Flush(), "flush to memory");
    }
    std::fclose(out);
    std::vector<Point> back;
    std::FILE* in = OpenBytes(std::string_view(written, writtenSize));
    {
        quelbex::TextInput input(in);
        quelbex::GpxReader reader(input, chunk);
        quelbex::PointRecord p;
        for (quelbex::RecordStatus status;
             (status = reader.Next(p)) != quelbex::RecordStatus::End;) {
            Require(status == quelbex::RecordStatus::Record, "no bad point in written GPX");
            back.push_back({std::string(p.Id), p.Longitude, p.Latitude});
        }
        Require(reader.Fault() == quelbex::GpxFault::None, "written GPX reads to its end");
    }
    std::fclose(in);
    std::free(written);
    return back;
}

// Nine decimals are within half a unit of the ninth decimal; a value that is a decimal tie there
// (14.4206717805) may land that far plus the binary rounding of both doubles, a few units in the
// last place (below 1e-13 up to 360).
bool SameCoordinates(const Point& a, const Point& b) {
    constexpr double kBound = 5e-10 + 1e-13;
    const double lon = a.Longitude >= 180.0 - kBound ? a.Longitude - 360.0 : a.Longitude;
    return std::fabs(lon - b.Longitude) <= kBound && std::fabs(a.Latitude - b.Latitude) <= kBound;
}

void FuzzGpx(std::string_view text, std::size_t chunk) {
    std::vector<Point> points;
    std::vector<std::string> rests;
    std::FILE* in = OpenBytes(text);
    {
        quelbex::TextInput input(in);
        quelbex::GpxReader reader(input, chunk);
        quelbex::PointRecord p;
        std::uint64_t lastLine = 1;
        for (quelbex::RecordStatus status;
             (status = reader.Next(p)) != quelbex::RecordStatus::End;) {
            Require(p.Line >= lastLine, "points in document order");
            lastLine = p.Line;
            if (status == quelbex::RecordStatus::Bad) {
                continue;
            }
            Require(quelbex::IsWgsCoordinate(p.Latitude, p.Longitude), "coordinates within range");
            Require(!p.Id.empty() && OneLine(p.Id) && OneLine(p.Rest), "id and rest on one line");
            Require(p.Id.front() != ' ' && p.Id.back() != ' ', "id trimmed");
            points.push_back({std::string(p.Id), p.Longitude, p.Latitude});
            rests.emplace_back(p.Rest);
        }
        Require((reader.Fault() != quelbex::GpxFault::None &&
                 reader.Fault() != quelbex::GpxFault::ReadFailed) != reader.FaultMessage().empty(),
                "a message exactly with a fault in the file");
    }
    std::fclose(in);
    const std::vector<Point> back = ThroughGpx(points, rests, chunk);
    Require(back.size() == points.size(), "as many points back");
    for (std::size_t i = 0; i < back.size(); ++i) {
        Require(back[i].Id == points[i].Id, "the same id back");
        Require(SameCoordinates(points[i], back[i]), "the same coordinates back");
    }
}

// The text in `layout` converted one record after another and in blocks of `blockBytes` on two
// threads (blocks of lines, or for GPX blocks of the records read), with the header of its
// titles; with `heights` by the ČÚZK method, heights read from the rests, with `cuzk` by the ČÚZK
// method alone: the same bytes and summary.
void CompareBlocks(std::string_view text, const quelbex::LayoutRow& layout,
                   quelbex::OutputOptions options, bool heights, std::size_t blockBytes,
                   bool cuzk = false) {
    options.Quoting = layout.Quoting;
    options.Heights = heights;
    options.HeaderLine = true;
    const quelbex::ConversionMethod method =
        heights || cuzk ? quelbex::ConversionMethod::Cuzk : quelbex::ConversionMethod::Published;
    std::string bytes[2];
    quelbex::ConversionSummary summaries[2];
    for (int blocks = 0; blocks < 2; ++blocks) {
        std::FILE* in = OpenBytes(text);
        char* written = nullptr;
        std::size_t writtenSize = 0;
        std::FILE* out = open_memstream(&written, &writtenSize);
        Require(out != nullptr, "open_memstream");
        {
            quelbex::TextInput input(in);
            quelbex::ResultOutput output(out, false);
            quelbex::PointConversion record;
            if (blocks == 1 && layout.Blocks.Apart) {
                const quelbex::BlockRecords<quelbex::PointRecord> records{
                    layout.Open, layout.Blocks, heights ? layout.ReadHeight : nullptr};
                summaries[blocks] = quelbex::ConvertRecordBlocks(
                    input, records, output, options, record, quelbex::WriteResultLine, method,
                    {2, blockBytes}, [&](quelbex::InputTitles titles) {
                        quelbex::WriteHeader(output, options, titles);
                    });
            } else {
                const std::unique_ptr<quelbex::RecordSource> lines = layout.Open(input);
                std::optional<quelbex::HeightRecords<quelbex::PointRecord>> withHeights;
                if (heights) {
                    withHeights.emplace(*lines, layout.ReadHeight);
                }
                quelbex::RecordSource& source =
                    withHeights ? static_cast<quelbex::RecordSource&>(*withHeights) : *lines;
                quelbex::WriteHeader(output, options, source.Titles());
                // a layout that cannot be cut (GPX): read here, converted in blocks of records
                summaries[blocks] =
                    blocks == 1 ? quelbex::ConvertRecordBlocks(source, output, options, record,
                                                               quelbex::WriteResultLine, method,
                                                               {2, blockBytes})
                                : quelbex::ConvertRecords(source, output, options, record,
                                                          quelbex::WriteResultLine, method);
            }
            Require(output.Flush(), "flush to memory");
        }
        std::fclose(out);
        std::fclose(in);
        bytes[blocks].assign(written, writtenSize);
        std::free(written);
    }
    Require(bytes[1] == bytes[0], "the same bytes in blocks on two threads");
    Require(summaries[1].Lines == summaries[0].Lines &&
                summaries[1].RecordsWritten == summaries[0].RecordsWritten &&
                summaries[1].SkippedCount == summaries[0].SkippedCount &&
                summaries[1].FirstSkipped == summaries[0].FirstSkipped &&
                summaries[1].OutsideCount == summaries[0].OutsideCount &&
                summaries[1].FirstOutside == summaries[0].FirstOutside &&
                summaries[1].Fault == summaries[0].Fault &&
                summaries[1].ReadFailed == summaries[0].ReadFailed,
            "the same summary in blocks on two threads");
}

void FuzzCsv(std::string_view text, std::size_t bufferSize) {
    std::vector<Point> points;
    std::vector<std::string> rests;
    std::uint64_t bad = 0;
    std::FILE* in = OpenBytes(text);
    bool title = false;
    {
        quelbex::TextInput input(in, bufferSize);
        quelbex::CsvReader reader(input);
        quelbex::PointRecord r;
        std::uint64_t lastLine = 0;
        for (quelbex::RecordStatus status;
             (status = reader.Next(r)) != quelbex::RecordStatus::End;) {
            Require(r.Line > lastLine, "lines in order, each once");
            lastLine = r.Line;
            if (status == quelbex::RecordStatus::Bad) {
                ++bad;
                continue;
            }
            Require(quelbex::IsWgsCoordinate(r.Latitude, r.Longitude), "coordinates within range");
            Require(r.Id.find_first_of("\r\n") == std::string_view::npos &&
                        r.Rest.find_first_of("\r\n") == std::string_view::npos,
                    "no line end inside a record");
            points.push_back({std::string(r.Id), r.Longitude, r.Latitude});
            rests.emplace_back(r.Rest);
        }
        title = reader.HasTitle();
    }
    std::fclose(in);
    std::uint64_t lines = 0;
    std::uint64_t nonBlank = 0;
    CountLines(text, lines, nonBlank);
    // a first line of nothing but a byte-order mark and blanks is blank to the reader
    const std::uint64_t handled = points.size() + bad + (title ? 1 : 0);
    Require(handled == nonBlank || (handled + 1 == nonBlank && text.starts_with("\xEF\xBB\xBF")),
            "every non-blank line a record, a bad line or the title");
    // whatever bytes the ids hold, the GPX written from them reads back point for point
    const std::vector<Point> back = ThroughGpx(points, rests, 1 + bufferSize);
    Require(back.size() == points.size(), "as many points back");
    for (std::size_t i = 0; i < back.size(); ++i) {
        Require(SameCoordinates(points[i], back[i]), "the same coordinates back");
    }
}

// The reader of typed and pasted points: a point it reads is a WGS84 point, or a pair in the
// S-JTSK area, and every standard form written of it reads back.
void FuzzNotation(std::string_view text) {
    const quelbex::WgsReading wgs = quelbex::ReadWgsNotation(text);
    if (wgs.Error.empty()) {
        Require(quelbex::IsWgsCoordinate(wgs.Latitude, wgs.Longitude), "a WGS84 point read");
        std::vector<quelbex::NotationForm> forms = quelbex::WgsForms(wgs.Latitude, wgs.Longitude);
        for (quelbex::NotationForm& form : quelbex::GridForms(wgs.Latitude, wgs.Longitude)) {
            forms.push_back(std::move(form));
        }
        for (const quelbex::NotationForm& form : forms) {
            const quelbex::WgsReading back = quelbex::ReadWgsNotation(form.Text);
            Require(back.Error.empty(), "a written WGS84 form reads back");
            // MGRS is cut to the metre in easting and northing, which near 84 deg N is 1e-4 deg
            // of longitude.
            const bool mgrs = form.Name == "MGRS";
            Require(std::fabs(back.Latitude - wgs.Latitude) < (mgrs ? 2e-5 : 1e-5) &&
                        std::fabs(std::remainder(back.Longitude - wgs.Longitude, 360.0)) <
                            (mgrs ? 1e-3 : 1e-5),
                    "a written WGS84 form reads back as the point");
        }
        // The ETRS89 family and S-JTSK/05 with their names, to the millimetre.
        for (const quelbex::NotationForm& form :
             quelbex::Etrs89Forms(wgs.Latitude, wgs.Longitude)) {
            const quelbex::WgsReading back =
                quelbex::ReadWgsNotation(std::string(form.Name) + " " + form.Text);
            Require(back.Error.empty(), "a written ETRS89 form reads back");
            Require(std::fabs(back.Latitude - wgs.Latitude) < 1e-6 &&
                        std::fabs(std::remainder(back.Longitude - wgs.Longitude, 360.0)) < 1e-5,
                    "a written ETRS89 form reads back as the point");
        }
    }
    const quelbex::SjtskReading sjtsk = quelbex::ReadSjtskNotation(text);
    if (sjtsk.Error.empty()) {
        Require(sjtsk.Pair.error == quelbex::SjtskPairError::None, "an S-JTSK pair read");
        for (const quelbex::NotationForm& form : quelbex::SjtskForms(sjtsk.Pair.X, sjtsk.Pair.Y)) {
            const quelbex::SjtskReading back = quelbex::ReadSjtskNotation(form.Text);
            Require(back.Error.empty() && std::fabs(back.Pair.X - sjtsk.Pair.X) < 1e-3 &&
                        std::fabs(back.Pair.Y - sjtsk.Pair.Y) < 1e-3,
                    "a written S-JTSK form reads back as the pair");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    // The first two bytes choose the layout, options and buffer sizes; the rest is the file. With
    // the top bit set, bit 1 picks the reader of point notations, else bit 0 the spreadsheet (1)
    // or the GPX reader (0).
    const std::uint8_t choice = data[0];
    const std::uint8_t sizes = data[1];
    const std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);
    if ((choice & 128) != 0) {
        if ((choice & 2) != 0) {
            FuzzNotation(text);
        } else if ((choice & 1) != 0) {
            FuzzCsv(text, 1 + (sizes & 15));
            quelbex::OutputOptions options;
            options.WgsColumns = (choice & 4) != 0;
            CompareBlocks(text, *quelbex::FindLayout(quelbex::InputLayout::SpreadsheetCsv), options,
                          (choice & 8) != 0, 1 + (sizes >> 4));
        } else {
            FuzzGpx(text, 1 + sizes);
            quelbex::OutputOptions options;
            options.WgsColumns = (choice & 4) != 0;
            // blocks of one record up to a few dozen
            CompareBlocks(text, *quelbex::FindLayout(quelbex::InputLayout::Gpx), options, false,
                          1 + (sizes >> 4) * 200, (choice & 8) != 0);
        }
        return 0;
    }

    quelbex::OutputOptions options;
    options.PlanarColumns = (choice & 2) != 0;
    options.ThirdQuadrant = (choice & 4) != 0;
    options.GeographicColumns = (choice & 8) != 0;
    options.WgsColumns = (choice & 16) != 0;
    options.Separator = (choice & 32) != 0 ? '\t' : ',';
    const bool waypoint = (choice & 1) != 0;
    const bool perLine = (choice & 64) != 0;

    std::FILE* in = OpenBytes(text);
    char* written = nullptr;
    std::size_t writtenSize = 0;
    std::FILE* out = open_memstream(&written, &writtenSize);
    Require(out != nullptr, "open_memstream");

    quelbex::ConversionSummary summary;
    {
        quelbex::TextInput input(in, 1 + (sizes & 15));
        quelbex::ResultOutput output(out, perLine, 16 + (sizes >> 4));
        quelbex::PointConversion record;
        quelbex::LineRecords records(
            input, waypoint ? quelbex::ParseWaypointPlusLine : quelbex::ParseAsciiLine);
        summary = quelbex::ConvertRecords(records, output, options, record);
        Require(output.Flush(), "flush to memory");
    }
    std::fclose(out);
    std::fclose(in);

    std::uint64_t lines = 0;
    std::uint64_t nonBlank = 0;
    CountLines(text, lines, nonBlank);
    Require(!summary.WriteFailed && !summary.ReadFailed, "no failure in memory");
    Require(summary.Lines == lines, "every line read");
    Require(summary.RecordsWritten + summary.SkippedCount == nonBlank,
            "every non-blank line written or reported");
    Require(summary.FirstSkipped.size() ==
                std::min<std::uint64_t>(summary.SkippedCount,
                                        quelbex::ConversionSummary::kKeptLineNumbers),
            "the first skipped lines kept");
    for (std::size_t i = 0; i < summary.FirstSkipped.size(); ++i) {
        Require(summary.FirstSkipped[i] >= 1 && summary.FirstSkipped[i] <= lines,
                "skipped line number within the file");
        Require(i == 0 || summary.FirstSkipped[i] > summary.FirstSkipped[i - 1],
                "skipped lines in order");
    }
    // Ids and rests hold no CR or LF, so each result line ends with the only CR LF in it.
    std::uint64_t lineEnds = 0;
    for (std::size_t i = 0; i + 1 < writtenSize; ++i) {
        lineEnds += written[i] == '\r' && written[i + 1] == '\n' ? 1 : 0;
    }
    Require(lineEnds == summary.RecordsWritten, "one result line per record");
    Require(std::memchr(written, '\n', writtenSize) == nullptr || lineEnds > 0, "no stray LF");

    // The same input cut into blocks and converted on two threads: the same bytes and summary.
    std::FILE* again = OpenBytes(text);
    char* inBlocks = nullptr;
    std::size_t inBlocksSize = 0;
    std::FILE* blocksOut = open_memstream(&inBlocks, &inBlocksSize);
    Require(blocksOut != nullptr, "open_memstream");
    quelbex::ConversionSummary blocksSummary;
    {
        quelbex::TextInput input(again);
        quelbex::ResultOutput output(blocksOut, false);
        quelbex::PointConversion record;
        const quelbex::BlockRecords<quelbex::PointRecord>::Opener open =
            waypoint ? [](quelbex::TextInput& in) -> std::unique_ptr<quelbex::RecordSource> {
            return std::make_unique<quelbex::LineRecords>(in, quelbex::ParseWaypointPlusLine);
        }
        : [](quelbex::TextInput& in) -> std::unique_ptr<quelbex::RecordSource> {
              return std::make_unique<quelbex::LineRecords>(in, quelbex::ParseAsciiLine);
          };
        blocksSummary = quelbex::ConvertRecordBlocks(
            input, {open}, output, options, record, quelbex::WriteResultLine,
            quelbex::ConversionMethod::Published, {2, 1 + (sizes & 15u)});
        Require(output.Flush(), "flush to memory");
    }
    std::fclose(blocksOut);
    std::fclose(again);
    Require(std::string_view(inBlocks, inBlocksSize) == std::string_view(written, writtenSize),
            "the same bytes in blocks on two threads");
    Require(blocksSummary.Lines == summary.Lines &&
                blocksSummary.RecordsWritten == summary.RecordsWritten &&
                blocksSummary.SkippedCount == summary.SkippedCount &&
                blocksSummary.FirstSkipped == summary.FirstSkipped,
            "the same summary in blocks on two threads");
    std::free(inBlocks);
    std::free(written);
    // And with heights, by the ČÚZK method.
    CompareBlocks(text,
                  *quelbex::FindLayout(waypoint ? quelbex::InputLayout::WaypointPlus
                                                : quelbex::InputLayout::Ascii),
                  options, true, 1 + (sizes >> 4));
    return 0;
}
