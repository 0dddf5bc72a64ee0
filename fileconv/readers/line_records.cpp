/*
 * Turns one line into a checked record: the layout's grammar splits it, then its two numbers are
 * range-checked or, on the way back, resolved by ReadSjtskPair. BasicLineRecords::Next calls
 * ReadLineRecord, which fills the caller's record whether or not the line was good.
 */
#include "fileconv/readers/line_records.h"

#include "transform/coordinate_check.h"

namespace quelbex {

std::optional<PointRecord> ReadRecordLine(LineGrammar grammar, std::string_view line) {
    std::optional<PointRecord> record = grammar(line);
    if (record && !IsWgsCoordinate(record->Latitude, record->Longitude)) {
        return std::nullopt;
    }
    return record;
}

std::optional<SjtskRecord> ReadSjtskRecordLine(SjtskLineGrammar grammar, std::string_view line,
                                               SjtskPairError& error) {
    std::optional<SjtskRecord> record = grammar(line);
    // None together with no record means that the grammar refused the line; any other value comes
    // from the pair.
    error = SjtskPairError::None;
    if (!record) {
        return std::nullopt;
    }
    const SjtskPair pair = ReadSjtskPair(record->X, record->Y);
    if (pair.error != SjtskPairError::None) {
        error = pair.error;
        return std::nullopt;
    }
    record->X = pair.X;
    record->Y = pair.Y;
    return record;
}

bool ReadLineRecord(LineGrammar grammar, std::string_view line, PointRecord& record) {
    const std::optional<PointRecord> read = ReadRecordLine(grammar, line);
    // Replaces the whole record, so nothing of an earlier line stays in a reused one; Line is
    // reset too, hence Next sets it after this call.
    record = read ? *read : PointRecord{};
    if (!read) {
        record.Rest = line;
    }
    return read.has_value();
}

bool ReadLineRecord(SjtskLineGrammar grammar, std::string_view line, SjtskRecord& record) {
    SjtskPairError error = SjtskPairError::None;
    const std::optional<SjtskRecord> read = ReadSjtskRecordLine(grammar, line, error);
    record = read ? *read : SjtskRecord{};
    if (!read) {
        record.Rest = line;
        record.Error = error;
    }
    return read.has_value();
}

}  // namespace quelbex
