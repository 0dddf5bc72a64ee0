// Times one input layout over a whole file, alone or with the conversion and the result lines:
//   point_reader_bench LAYOUT read|convert INPUT [OUTPUT]
// LAYOUT is a name of the layout table (ascii, waypoint, gpx, csv). "read" only hands out the
// records; "convert" runs the file command's loop over them, result lines written to OUTPUT
// (default /dev/null) through a buffer as the command-line mode does. Prints the seconds taken
// and the records and bad records seen. bench/gpx_bench.sh runs it.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "fileconv/conversion_loop.h"
#include "fileconv/layouts.h"
#include "fileconv/readers/text_input.h"
#include "fileconv/writers/result_output.h"
#include "transform/point_conversion.h"

int main(int argc, char** argv) {
    const quelbex::LayoutRow* layout = argc >= 2 ? quelbex::FindLayout(argv[1]) : nullptr;
    if (argc < 4 || argc > 5 || layout == nullptr) {
        std::fprintf(stderr, "usage: point_reader_bench LAYOUT read|convert INPUT [OUTPUT]\n");
        return 2;
    }
    const bool convert = std::strcmp(argv[2], "convert") == 0;
    std::FILE* in = std::fopen(argv[3], "rb");
    std::FILE* out = std::fopen(argc == 5 ? argv[4] : "/dev/null", "wb");
    if (in == nullptr || out == nullptr) {
        std::fprintf(stderr, "cannot open the files\n");
        return 2;
    }
    quelbex::ResultOutput output(out, false);
    const auto start = std::chrono::steady_clock::now();
    unsigned long long records = 0, bad = 0;
    quelbex::TextInput input(in);
    const std::unique_ptr<quelbex::RecordSource> source = layout->Open(input);
    if (convert) {
        quelbex::OutputOptions options;
        options.Quoting = layout->Quoting;
        quelbex::PointConversion conversion;
        const quelbex::ConversionSummary summary =
            quelbex::ConvertRecords(*source, output, options, conversion);
        records = summary.RecordsWritten;
        bad = summary.SkippedCount;
    } else {
        quelbex::PointRecord record;
        for (quelbex::RecordStatus status;
             (status = source->Next(record)) != quelbex::RecordStatus::End;) {
            ++(status == quelbex::RecordStatus::Record ? records : bad);
        }
    }
    if (const std::string fault = source->FaultMessage(); !fault.empty()) {
        std::fprintf(stderr, "%s\n", fault.c_str());
    }
    const bool written = output.Flush();
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    std::fclose(out);
    std::fclose(in);
    std::printf("%.3f %llu %llu\n", seconds.count(), records, bad);
    return written ? 0 : 1;
}
