// Heights in point files: with heights (the ČÚZK method only) the first field of a record's rest
// is a height in metres, the ETRS89 ellipsoidal height h forward and the normal height H (Bpv) on
// the way back. The rest itself is kept whole and written out as it was.
#pragma once

#include <optional>
#include <string_view>

#include "fileconv/record_source.h"

namespace quelbex {

// The first field of a rest of the line layouts (ASCII, Waypoint+, the way back's lines): an
// optional comma that parts it from the coordinates, a number, then the rest's end or a comma;
// blanks around. Nothing when the field is missing or not a number.
std::optional<double> ReadLineHeight(std::string_view rest);

// The same in a spreadsheet's rest: the field up to the next semicolon or tab, with a decimal
// comma or point, blanks around.
std::optional<double> ReadCsvHeight(std::string_view rest);

using HeightFieldReader = std::optional<double> (*)(std::string_view rest);

// A record source whose records carry the height of their rest: a record without one (field
// missing or not a number) is a bad record, reported by its line like any other.
template <class Record>
class HeightRecords : public BasicRecordSource<Record> {
  public:
    // `records` must outlive this.
    HeightRecords(BasicRecordSource<Record>& records, HeightFieldReader read)
        : records_(records), read_(read) {}

    RecordStatus Next(Record& record) final {
        const RecordStatus status = records_.Next(record);
        if (status != RecordStatus::Record) {
            return status;
        }
        record.Height = read_(record.Rest);
        return record.Height ? RecordStatus::Record : RecordStatus::Bad;
    }
    std::uint64_t LinesRead() const final { return records_.LinesRead(); }
    bool ReadFailed() const final { return records_.ReadFailed(); }
    InputTitles Titles() final { return records_.Titles(); }
    std::string FaultMessage() const final { return records_.FaultMessage(); }

  private:
    BasicRecordSource<Record>& records_;
    HeightFieldReader read_;
};

}  // namespace quelbex
