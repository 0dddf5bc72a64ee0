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
};

}  // namespace

ConversionSummary ConvertRecords(RecordSource& records, ResultOutput& output,
                                 const OutputOptions& options, PointConversion& record) {
    ConversionSummary summary;
    const auto write = [&](std::string_view id, std::string_view rest,
                           const PointConversion& conversion) {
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
            if (summary.FirstSkipped.size() < ConversionSummary::kKeptLineNumbers) {
                summary.FirstSkipped.push_back(r.Line);
            }
            ++summary.SkippedCount;
            continue;
        }
        if (inPairs && !held.Present) {
            held.Present = true;
            held.Id.assign(r.Id);
            held.Rest.assign(r.Rest);
            held.Longitude = r.Longitude;
            held.Latitude = r.Latitude;
            continue;
        }
        record.LonWgs = r.Longitude;
        record.LatWgs = r.Latitude;
        if (!inPairs) {
            ConvertPoint(record, DegreesToRadians(r.Latitude), DegreesToRadians(r.Longitude));
            if (!write(r.Id, r.Rest, record)) {
                return finish();
            }
            continue;
        }
        heldConversion.LonWgs = held.Longitude;
        heldConversion.LatWgs = held.Latitude;
        ConvertPointPair(heldConversion, DegreesToRadians(held.Latitude),
                         DegreesToRadians(held.Longitude), record, DegreesToRadians(r.Latitude),
                         DegreesToRadians(r.Longitude));
        held.Present = false;
        if (!write(held.Id, held.Rest, heldConversion) || !write(r.Id, r.Rest, record)) {
            return finish();
        }
    }
    if (held.Present) {
        record.LonWgs = held.Longitude;
        record.LatWgs = held.Latitude;
        ConvertPoint(record, DegreesToRadians(held.Latitude), DegreesToRadians(held.Longitude));
        write(held.Id, held.Rest, record);
    }
    return finish();
}

}  // namespace quelbex
