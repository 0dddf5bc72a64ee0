#include "fileconv/conversion_loop.h"

#include <string>

#include "fileconv/result_line.h"
#include "transform/angle.h"

namespace quelbex {

namespace {

// A record held back to be converted together with the next one. Its texts are copies: the
// input they came from is gone once the next record is read.
struct HeldRecord {
    bool Present = false;
    std::string Id;
    std::string Rest;
    double Longitude = 0;
    double Latitude = 0;
    std::uint64_t Line = 0;
};

// Counts a line that was not converted and keeps its number while there is room.
void NoteLine(std::vector<std::uint64_t>& kept, std::uint64_t& count, std::uint64_t line) {
    if (kept.size() < ConversionSummary::kKeptLineNumbers) {
        kept.push_back(line);
    }
    ++count;
}

}  // namespace

ConversionSummary ConvertRecords(RecordSource& records, ResultOutput& output,
                                 const OutputOptions& options, PointConversion& record,
                                 ConversionMethod method) {
    ConversionSummary summary;
    // Writes the line of a converted record, notes a refused one. False once a write failed.
    const auto deliver = [&](MethodOutcome outcome, std::uint64_t line, std::string_view id,
                             std::string_view rest, const PointConversion& conversion) {
        if (outcome != MethodOutcome::Converted) {
            NoteLine(summary.FirstOutside, summary.OutsideCount, line);
            return true;
        }
        WriteResultLine(output, id, rest, conversion, options);
        if (output.Failed()) {
            summary.WriteFailed = true;
            return false;
        }
        ++summary.RecordsWritten;
        return true;
    };
    const auto finish = [&] {
        summary.Lines = records.LinesRead();
        summary.ReadFailed = records.ReadFailed();
        return summary;
    };
    const bool inPairs = !output.FlushesEveryLine();
    HeldRecord held;
    PointConversion heldConversion;

    PointRecord r;
    for (RecordStatus status; (status = records.Next(r)) != RecordStatus::End;) {
        if (status == RecordStatus::Bad) {
            NoteLine(summary.FirstSkipped, summary.SkippedCount, r.Line);
            continue;
        }
        if (inPairs && !held.Present) {
            held.Present = true;
            held.Id.assign(r.Id);
            held.Rest.assign(r.Rest);
            held.Longitude = r.Longitude;
            held.Latitude = r.Latitude;
            held.Line = r.Line;
            continue;
        }
        record.LonWgs = r.Longitude;
        record.LatWgs = r.Latitude;
        if (!inPairs) {
            const MethodOutcome outcome = ConvertWith(method, record, DegreesToRadians(r.Latitude),
                                                      DegreesToRadians(r.Longitude));
            if (!deliver(outcome, r.Line, r.Id, r.Rest, record)) {
                return finish();
            }
            continue;
        }
        heldConversion.LonWgs = held.Longitude;
        heldConversion.LatWgs = held.Latitude;
        const PairOutcome outcomes =
            ConvertPairWith(method, heldConversion, DegreesToRadians(held.Latitude),
                            DegreesToRadians(held.Longitude), record, DegreesToRadians(r.Latitude),
                            DegreesToRadians(r.Longitude));
        held.Present = false;
        if (!deliver(outcomes.First, held.Line, held.Id, held.Rest, heldConversion) ||
            !deliver(outcomes.Second, r.Line, r.Id, r.Rest, record)) {
            return finish();
        }
    }
    if (held.Present) {
        record.LonWgs = held.Longitude;
        record.LatWgs = held.Latitude;
        const MethodOutcome outcome = ConvertWith(method, record, DegreesToRadians(held.Latitude),
                                                  DegreesToRadians(held.Longitude));
        deliver(outcome, held.Line, held.Id, held.Rest, record);
    }
    return finish();
}

}  // namespace quelbex
