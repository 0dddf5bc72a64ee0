// The records of a line-based layout: one grammar applied to each line of the input.
#pragma once

#include <optional>
#include <string_view>

#include "fileconv/readers/line_reader.h"
#include "fileconv/readers/text_input.h"
#include "fileconv/record_source.h"

namespace quelbex {

// Reads one line of a layout: the record's fields, or nothing when the line does not have the
// layout's form. Ids and rests are views into the line; Line is left for the caller.
using LineGrammar = std::optional<PointRecord> (*)(std::string_view line);
// The same for the way back; the two numbers stay in X and Y in the order written.
using SjtskLineGrammar = std::optional<SjtskRecord> (*)(std::string_view line);

// The grammar, then the coordinate check every reader applies: a record of the right form whose
// numbers are no WGS84 point is no record.
std::optional<PointRecord> ReadRecordLine(LineGrammar grammar, std::string_view line);

// The grammar, then ReadSjtskPair on the two numbers: X and Y as understood. A line of the right
// form whose numbers are no pair is no record; `error` says why.
std::optional<SjtskRecord> ReadSjtskRecordLine(SjtskLineGrammar grammar, std::string_view line,
                                               SjtskPairError& error);

// One non-blank line into `record`: false for a bad line, with Rest the whole line (and, for the
// way back, Error why) and the other fields empty.
bool ReadLineRecord(LineGrammar grammar, std::string_view line, PointRecord& record);
bool ReadLineRecord(SjtskLineGrammar grammar, std::string_view line, SjtskRecord& record);

// Blank lines are passed over without a word; every other line is a record or a bad one, whose
// Rest is the whole line.
template <class Record, class Grammar>
class BasicLineRecords : public BasicRecordSource<Record> {
  public:
    // Reads from `input`, which must outlive this.
    BasicLineRecords(TextInput& input, Grammar grammar) : input_(input), grammar_(grammar) {}

    RecordStatus Next(Record& record) final {
        while (input_.NextLine(line_)) {
            if (IsBlankLine(line_)) {
                continue;
            }
            const bool read = ReadLineRecord(grammar_, line_, record);
            record.Line = input_.LineNumber();
            return read ? RecordStatus::Record : RecordStatus::Bad;
        }
        return RecordStatus::End;
    }
    std::uint64_t LinesRead() const final { return input_.LineNumber(); }
    bool ReadFailed() const final { return input_.ReadFailed(); }

  private:
    TextInput& input_;
    Grammar grammar_;
    std::string_view line_;
};

using LineRecords = BasicLineRecords<PointRecord, LineGrammar>;
using SjtskLineRecords = BasicLineRecords<SjtskRecord, SjtskLineGrammar>;

}  // namespace quelbex
