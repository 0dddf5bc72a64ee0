// libFuzzer target over the point-file readers: any bytes, either layout, any options. Besides
// the sanitizers it checks that every non-blank line is either written or reported.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "fileconv/ascii_layout.h"
#include "fileconv/conversion_loop.h"
#include "fileconv/line_records.h"
#include "fileconv/number_reader.h"
#include "fileconv/result_output.h"
#include "fileconv/text_input.h"
#include "fileconv/waypoint_layout.h"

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    // The first two bytes choose the layout, options and buffer sizes; the rest is the file.
    const std::uint8_t choice = data[0];
    const std::uint8_t sizes = data[1];
    const std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);

    quelbex::OutputOptions options;
    options.PlanarColumns = (choice & 2) != 0;
    options.ThirdQuadrant = (choice & 4) != 0;
    options.GeographicColumns = (choice & 8) != 0;
    options.WgsColumns = (choice & 16) != 0;
    options.Separator = (choice & 32) != 0 ? '\t' : ',';
    const bool waypoint = (choice & 1) != 0;
    const bool perLine = (choice & 64) != 0;

    // fmemopen refuses an empty buffer; an empty file reads the same from a one-byte one at its
    // end.
    char empty = 0;
    std::FILE* in = text.empty() ? fmemopen(&empty, 1, "rb")
                                 : fmemopen(const_cast<char*>(text.data()), text.size(), "rb");
    Require(in != nullptr, "fmemopen");
    if (text.empty()) {
        std::fgetc(in);
    }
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
    std::free(written);
    return 0;
}
