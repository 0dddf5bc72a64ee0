// Times one point reader over a whole file, alone or with the conversion and the result lines:
//   point_reader_bench gpx|csv|ascii read|convert INPUT [OUTPUT]
// "read" only hands out the records; "convert" also converts each one and writes its result line
// to OUTPUT (default /dev/null) through a buffer, as the command-line mode does. Prints the
// seconds taken and the records and bad records seen. bench/gpx_bench.sh runs it.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "fileconv/ascii_layout.h"
#include "fileconv/conversion_loop.h"
#include "fileconv/csv_reader.h"
#include "fileconv/gpx_reader.h"
#include "fileconv/line_reader.h"
#include "fileconv/line_records.h"
#include "fileconv/result_line.h"
#include "fileconv/result_output.h"
#include "fileconv/text_input.h"
#include "transform/angle.h"
#include "transform/point_conversion.h"

namespace {

struct Counts {
    unsigned long long Records = 0;
    unsigned long long Bad = 0;
};

// The loop a streaming reader will run: records converted in pairs, as the line layouts' loop
// does for buffered output, and one result line each.
template <typename Reader, typename Record>
Counts Run(Reader& reader, Record& record, quelbex::ResultOutput* output) {
    Counts counts;
    quelbex::PointConversion conversion, heldConversion;
    const quelbex::OutputOptions options;
    Record held;
    bool holding = false;
    for (quelbex::ReadStep step; (step = reader.Next(record)) != quelbex::ReadStep::End;) {
        if (step == quelbex::ReadStep::BadRecord) {
            ++counts.Bad;
            continue;
        }
        ++counts.Records;
        if (output == nullptr) {
            continue;
        }
        if (!holding) {
            std::swap(held, record);
            holding = true;
            continue;
        }
        heldConversion.LonWgs = held.Longitude;
        heldConversion.LatWgs = held.Latitude;
        conversion.LonWgs = record.Longitude;
        conversion.LatWgs = record.Latitude;
        quelbex::ConvertPointPair(heldConversion, quelbex::DegreesToRadians(held.Latitude),
                                  quelbex::DegreesToRadians(held.Longitude), conversion,
                                  quelbex::DegreesToRadians(record.Latitude),
                                  quelbex::DegreesToRadians(record.Longitude));
        quelbex::WriteResultLine(*output, held.Id, held.Rest, heldConversion, options);
        quelbex::WriteResultLine(*output, record.Id, record.Rest, conversion, options);
        holding = false;
    }
    if (holding) {
        conversion.LonWgs = held.Longitude;
        conversion.LatWgs = held.Latitude;
        quelbex::ConvertPoint(conversion, quelbex::DegreesToRadians(held.Latitude),
                              quelbex::DegreesToRadians(held.Longitude));
        quelbex::WriteResultLine(*output, held.Id, held.Rest, conversion, options);
    }
    return counts;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4 || argc > 5) {
        std::fprintf(stderr,
                     "usage: point_reader_bench gpx|csv|ascii read|convert INPUT [OUTPUT]\n");
        return 2;
    }
    const std::string layout = argv[1];
    const bool convert = std::strcmp(argv[2], "convert") == 0;
    std::FILE* in = std::fopen(argv[3], "rb");
    std::FILE* out = std::fopen(argc == 5 ? argv[4] : "/dev/null", "wb");
    if (in == nullptr || out == nullptr) {
        std::fprintf(stderr, "cannot open the files\n");
        return 2;
    }
    quelbex::ResultOutput output(out, false);
    const auto start = std::chrono::steady_clock::now();
    Counts counts;
    if (layout == "gpx") {
        quelbex::GpxReader reader(in);
        quelbex::GpxPoint point;
        counts = Run(reader, point, convert ? &output : nullptr);
        if (reader.Fault() != quelbex::GpxFault::None) {
            std::fprintf(stderr, "%s\n", reader.FaultMessage().c_str());
        }
    } else if (layout == "csv") {
        quelbex::TextInput input(in);
        quelbex::CsvReader reader(input);
        quelbex::CsvRecord record;
        counts = Run(reader, record, convert ? &output : nullptr);
    } else if (convert) {  // the real ASCII loop, which converts records in pairs
        quelbex::TextInput input(in);
        quelbex::PointConversion conversion;
        quelbex::LineRecords records(input, quelbex::ParseAsciiLine);
        const auto summary =
            quelbex::ConvertRecords(records, output, quelbex::OutputOptions(), conversion);
        counts.Records = summary.RecordsWritten;
        counts.Bad = summary.SkippedCount;
    } else {
        quelbex::TextInput input(in);
        std::string_view line;
        while (input.NextLine(line)) {
            if (quelbex::IsBlankLine(line)) {
                continue;
            }
            ++(quelbex::ParseAsciiLine(line) ? counts.Records : counts.Bad);
        }
    }
    const bool written = output.Flush();
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    std::fclose(out);
    std::fclose(in);
    std::printf("%.3f %llu %llu\n", seconds.count(), counts.Records, counts.Bad);
    return written ? 0 : 1;
}
