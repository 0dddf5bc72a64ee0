#include "fileconv/conversion_loop.h"

#include <string>

#include "transform/angle.h"

namespace quelbex {

namespace {

// The two directions as the loop sees them: the record read, the record of every value
// computed, and how one or two records are converted by a method.
struct ForwardChain {
    using Record = PointRecord;
    using Conversion = PointConversion;

    // LonWgs/LatWgs keep the degrees as read.
    static MethodOutcome Convert(ConversionMethod method, Conversion& c, const Record& r) {
        c.LonWgs = r.Longitude;
        c.LatWgs = r.Latitude;
        return ConvertWith(method, c, DegreesToRadians(r.Latitude), DegreesToRadians(r.Longitude),
                           r.Height);
    }
    static PairOutcome ConvertPair(ConversionMethod method, Conversion& first, const Record& a,
                                   Conversion& second, const Record& b) {
        if (a.Height || b.Height) {  // the ČÚZK method, which converts one point at a time
            return {Convert(method, first, a), Convert(method, second, b)};
        }
        first.LonWgs = a.Longitude;
        first.LatWgs = a.Latitude;
        second.LonWgs = b.Longitude;
        second.LatWgs = b.Latitude;
        return ConvertPairWith(method, first, DegreesToRadians(a.Latitude),
                               DegreesToRadians(a.Longitude), second, DegreesToRadians(b.Latitude),
                               DegreesToRadians(b.Longitude));
    }
};

struct InverseChain {
    using Record = SjtskRecord;
    using Conversion = InverseConversion;

    static MethodOutcome Convert(ConversionMethod method, Conversion& c, const Record& r) {
        return ConvertInverseWith(method, c, r.X, r.Y, r.Height);
    }
    static PairOutcome ConvertPair(ConversionMethod method, Conversion& first, const Record& a,
                                   Conversion& second, const Record& b) {
        if (a.Height || b.Height) {
            return {Convert(method, first, a), Convert(method, second, b)};
        }
        return ConvertInversePairWith(method, first, a.X, a.Y, second, b.X, b.Y);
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

// Counts a line that was not converted and keeps its number while there is room.
void NoteLine(std::vector<std::uint64_t>& kept, std::uint64_t& count, std::uint64_t line) {
    if (kept.size() < ConversionSummary::kKeptLineNumbers) {
        kept.push_back(line);
    }
    ++count;
}

template <class Chain>
ConversionSummary ConvertRecordsOf(
    BasicRecordSource<typename Chain::Record>& records, ResultOutput& output,
    const OutputOptions& options, typename Chain::Conversion& record,
    void (*writeLine)(ResultOutput&, std::string_view, std::string_view,
                      const typename Chain::Conversion&, const OutputOptions&),
    ConversionMethod method) {
    using Record = typename Chain::Record;
    using Conversion = typename Chain::Conversion;
    ConversionSummary summary;
    // Writes the line of a converted record, notes a refused one. False once a write failed.
    const auto deliver = [&](MethodOutcome outcome, const Record& r, const Conversion& conversion) {
        if (outcome != MethodOutcome::Converted) {
            NoteLine(summary.FirstOutside, summary.OutsideCount, r.Line);
            return true;
        }
        writeLine(output, r.Id, r.Rest, conversion, options);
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
        summary.Fault = records.FaultMessage();
        return summary;
    };
    const bool inPairs = !output.FlushesEveryLine();
    HeldRecord<Record> held;
    Conversion heldConversion;

    Record r;
    for (RecordStatus status; (status = records.Next(r)) != RecordStatus::End;) {
        if (status == RecordStatus::Bad) {
            NoteLine(summary.FirstSkipped, summary.SkippedCount, r.Line);
            continue;
        }
        if (inPairs && !held.Present) {
            held.Hold(r);
            continue;
        }
        if (!inPairs) {
            if (!deliver(Chain::Convert(method, record, r), r, record)) {
                return finish();
            }
            continue;
        }
        const PairOutcome outcomes =
            Chain::ConvertPair(method, heldConversion, held.Values, record, r);
        held.Present = false;
        if (!deliver(outcomes.First, held.Values, heldConversion) ||
            !deliver(outcomes.Second, r, record)) {
            return finish();
        }
    }
    if (held.Present) {
        deliver(Chain::Convert(method, record, held.Values), held.Values, record);
    }
    return finish();
}

}  // namespace

ConversionSummary ConvertRecords(RecordSource& records, ResultOutput& output,
                                 const OutputOptions& options, PointConversion& record,
                                 ConversionMethod method) {
    return ConvertRecordsOf<ForwardChain>(records, output, options, record, WriteResultLine,
                                          method);
}

ConversionSummary ConvertRecords(SjtskRecordSource& records, ResultOutput& output,
                                 const OutputOptions& options, InverseConversion& record,
                                 InverseRecordWriter write, ConversionMethod method) {
    return ConvertRecordsOf<InverseChain>(records, output, options, record, write, method);
}

}  // namespace quelbex
