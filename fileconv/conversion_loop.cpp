#include "fileconv/conversion_loop.h"

#include <string>

#include "transform/angle.h"

namespace quelbex {

namespace {

// The two directions as the loop sees them: the record read, the record of every value
// computed, and how one or two records are converted.
struct ForwardChain {
    using Record = PointRecord;
    using Conversion = PointConversion;

    // LonWgs/LatWgs keep the degrees as read.
    static void Convert(Conversion& c, const Record& r) {
        c.LonWgs = r.Longitude;
        c.LatWgs = r.Latitude;
        ConvertPoint(c, DegreesToRadians(r.Latitude), DegreesToRadians(r.Longitude));
    }
    static void ConvertPair(Conversion& first, const Record& a, Conversion& second,
                            const Record& b) {
        first.LonWgs = a.Longitude;
        first.LatWgs = a.Latitude;
        second.LonWgs = b.Longitude;
        second.LatWgs = b.Latitude;
        ConvertPointPair(first, DegreesToRadians(a.Latitude), DegreesToRadians(a.Longitude), second,
                         DegreesToRadians(b.Latitude), DegreesToRadians(b.Longitude));
    }
};

struct InverseChain {
    using Record = SjtskRecord;
    using Conversion = InverseConversion;

    static void Convert(Conversion& c, const Record& r) { ConvertInverse(c, r.X, r.Y); }
    static void ConvertPair(Conversion& first, const Record& a, Conversion& second,
                            const Record& b) {
        ConvertInversePair(first, a.X, a.Y, second, b.X, b.Y);
    }
};

// A record held back to be converted together with the next one. Its texts are copies: the
// input they came from is gone once the next record is read.
template <class Record>
struct HeldRecord {
    bool Present = false;
    std::string Id;
    std::string Rest;
    Record Values;  // its Id and Rest point into the strings above

    void Hold(const Record& r) {
        Present = true;
        Id.assign(r.Id);
        Rest.assign(r.Rest);
        Values = r;
        Values.Id = Id;
        Values.Rest = Rest;
    }
};

template <class Chain>
ConversionSummary ConvertRecordsOf(
    BasicRecordSource<typename Chain::Record>& records, ResultOutput& output,
    const OutputOptions& options, typename Chain::Conversion& record,
    void (*writeLine)(ResultOutput&, std::string_view, std::string_view,
                      const typename Chain::Conversion&, const OutputOptions&)) {
    using Record = typename Chain::Record;
    using Conversion = typename Chain::Conversion;
    ConversionSummary summary;
    const auto write = [&](std::string_view id, std::string_view rest,
                           const Conversion& conversion) {
        writeLine(output, id, rest, conversion, options);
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
    HeldRecord<Record> held;
    Conversion heldConversion;

    Record r;
    for (RecordStatus status; (status = records.Next(r)) != RecordStatus::End;) {
        if (status == RecordStatus::Bad) {
            if (summary.FirstSkipped.size() < ConversionSummary::kKeptLineNumbers) {
                summary.FirstSkipped.push_back(r.Line);
            }
            ++summary.SkippedCount;
            continue;
        }
        if (inPairs && !held.Present) {
            held.Hold(r);
            continue;
        }
        if (!inPairs) {
            Chain::Convert(record, r);
            if (!write(r.Id, r.Rest, record)) {
                return finish();
            }
            continue;
        }
        Chain::ConvertPair(heldConversion, held.Values, record, r);
        held.Present = false;
        if (!write(held.Id, held.Rest, heldConversion) || !write(r.Id, r.Rest, record)) {
            return finish();
        }
    }
    if (held.Present) {
        Chain::Convert(record, held.Values);
        write(held.Id, held.Rest, record);
    }
    return finish();
}

}  // namespace

ConversionSummary ConvertRecords(RecordSource& records, ResultOutput& output,
                                 const OutputOptions& options, PointConversion& record) {
    return ConvertRecordsOf<ForwardChain>(records, output, options, record, WriteResultLine);
}

ConversionSummary ConvertRecords(SjtskRecordSource& records, ResultOutput& output,
                                 const OutputOptions& options, InverseConversion& record,
                                 InverseRecordWriter write) {
    return ConvertRecordsOf<InverseChain>(records, output, options, record, write);
}

}  // namespace quelbex
