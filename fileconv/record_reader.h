// The two point-file layouts: reading one record from one line, and the conversion loops.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "fileconv/output_options.h"
#include "fileconv/result_writer.h"
#include "fileconv/text_input.h"
#include "transform/point_conversion.h"

namespace quelbex {

// The reading operations over one line. Nothing here ever looks past the line it was given.
// White space is space, tab, VT and FF (the line holds no CR or LF).
class LineReader {
  public:
    explicit LineReader(std::string_view line) : line_(line) {}

    // The next byte, left in place; nothing at the line end.
    std::optional<char> PeekNext() const;

    // Skips white space, then reads one decimal number: an optional sign (white space may follow
    // it), digits, optionally a point and digits, optionally e/E, an optional sign and at least one
    // digit; at least one digit before or after the point. The number ends at the first byte that
    // fits nowhere, which stays. False, with `value` untouched, when the syntax fails or the
    // magnitude is beyond the range of a double; a value too small for a double reads as zero.
    bool ReadNumber(double& value);

    // The bytes up to `delimiter` (left in place) or the line end; may be empty.
    std::string_view ReadUpTo(char delimiter);

    // Skips white space and takes a comma; false (taking nothing) for anything else.
    bool ReadComma();

    // Everything from here to the line end.
    std::string_view ReadRest();

    bool AtLineEnd() const { return pos_ == line_.size(); }

  private:
    void SkipBlanks();

    std::string_view line_;
    std::size_t pos_ = 0;
};

// True for a line of nothing but white space: such lines are skipped without a word.
bool IsBlankLine(std::string_view line);

// One record as read from a line: longitude and latitude in WGS84 degrees, within -180..180 and
// -90..90, id and rest as views into the line.
struct PointRecord {
    std::string_view Id;
    double Longitude = 0;  // deg, east positive
    double Latitude = 0;   // deg, north positive
    std::string_view Rest;
};

// id, longitude, latitude, rest. The id runs to the first comma of the line; the rest is
// everything after the latitude. Empty for a line that is not a record.
std::optional<PointRecord> ParseAsciiLine(std::string_view line);

// longitude, latitude, id, rest. The id runs to the next comma or the line end; the rest is
// everything after the comma behind the id. A line ending right after the comma behind the
// latitude is a record with an empty id and rest.
std::optional<PointRecord> ParseWaypointPlusLine(std::string_view line);

// How a loop went. The skipped lines are counted in full, but only the first few numbers are kept
// so that memory does not grow with the input.
struct ConversionSummary {
    static constexpr std::size_t kKeptLineNumbers = 20;

    std::uint64_t Lines = 0;                  // lines read, blank ones included
    std::uint64_t RecordsWritten = 0;         // result lines written (header not counted)
    std::uint64_t SkippedCount = 0;           // non-blank lines that were not records
    std::vector<std::uint64_t> FirstSkipped;  // line numbers from 1, at most kKeptLineNumbers
    bool WriteFailed = false;                 // the loop stopped at a failed write
    bool ReadFailed = false;                  // the input could not be read to its end
};

// Read `input` to its end, convert each record into `record` (LonWgs/LatWgs in degrees as read)
// and write one result line per record. Blank lines are skipped; lines that are not records are
// skipped and noted in the summary. Stops at the first failed write.
ConversionSummary ConvertAsciiFile(TextInput& input, ResultOutput& output,
                                   const OutputOptions& options, PointConversion& record);
ConversionSummary ConvertWaypointPlusFile(TextInput& input, ResultOutput& output,
                                          const OutputOptions& options, PointConversion& record);

}  // namespace quelbex
