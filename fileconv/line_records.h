// The records of a line-based layout: one grammar applied to each line of the input.
#pragma once

#include <optional>
#include <string_view>

#include "fileconv/record_source.h"
#include "fileconv/text_input.h"

namespace quelbex {

// Reads one line of a layout: the record's fields, or nothing when the line does not have the
// layout's form. Ids and rests are views into the line; Line is left for the caller.
using LineGrammar = std::optional<PointRecord> (*)(std::string_view line);

// The grammar, then the coordinate check every reader applies: a record of the right form whose
// numbers are no WGS84 point is no record.
std::optional<PointRecord> ReadRecordLine(LineGrammar grammar, std::string_view line);

// Blank lines are passed over without a word; every other line is a record or a bad one.
class LineRecords : public RecordSource {
  public:
    // Reads from `input`, which must outlive this.
    LineRecords(TextInput& input, LineGrammar grammar) : input_(input), grammar_(grammar) {}

    RecordStatus Next(PointRecord& record) override;
    std::uint64_t LinesRead() const override { return input_.LineNumber(); }
    bool ReadFailed() const override { return input_.ReadFailed(); }

  private:
    TextInput& input_;
    LineGrammar grammar_;
    std::string_view line_;
};

}  // namespace quelbex
