/*
 * Turns lines of text into point records, passing each line through a grammar and then the WGS84
 * coordinate check.
 */
#include "fileconv/line_records.h"

#include "fileconv/line_reader.h"
#include "transform/coordinate_check.h"

namespace quelbex {

std::optional<PointRecord> ReadRecordLine(LineGrammar grammar, std::string_view line) {
    std::optional<PointRecord> record = grammar(line);
    if (record && !IsWgsCoordinate(record->Latitude, record->Longitude)) {
        return std::nullopt;
    }
    return record;
}

RecordStatus LineRecords::Next(PointRecord& record) {
    while (input_.NextLine(line_)) {
        if (IsBlankLine(line_)) {
            continue;
        }
        const std::optional<PointRecord> read = ReadRecordLine(grammar_, line_);
        // A bad line starts from an empty record, so nothing of the previous point stays in it;
        // its whole text then goes into Rest.
        record = read ? *read : PointRecord{};
        if (!read) {
            record.Rest = line_;
        }
        record.Line = input_.LineNumber();
        return read ? RecordStatus::Record : RecordStatus::Bad;
    }
    return RecordStatus::End;
}

}  // namespace quelbex
