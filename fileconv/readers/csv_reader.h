// The point list as a Czech spreadsheet saves it: id;longitude;latitude[;rest], the separator a
// semicolon or a tab, the decimal symbol a comma or a point, fields quoted where needed.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "fileconv/readers/text_input.h"
#include "fileconv/record_source.h"

namespace quelbex {

// One line as parsed. The id is the first field with its quotes removed ("" inside stands for one
// "); the rest is everything after the separator behind the latitude, byte for byte, quotes and
// separators included, so further columns survive as the spreadsheet wrote them.
struct CsvRecord {
    std::string Id;
    double Longitude = 0;  // deg, WGS84, east positive, within -180..180
    double Latitude = 0;   // deg, WGS84, north positive, within -90..90
    std::string Rest;
    std::uint64_t Line = 0;  // from 1, as TextInput counts
};

enum class CsvLineKind {
    Record,  // id, longitude and latitude read; the numbers within range
    Title,   // three fields or more, and neither the second nor the third is a number
    Bad,     // anything else: too few fields, one coordinate not a number, out of range, or a
             // quote that is not closed at the line end or is followed by more than blanks
};

// Reads one line with a known separator (';' or '\t'). For Record, `record` holds the id,
// coordinates and rest (its Line is left alone); for Title, its Id and Rest hold the title's;
// otherwise its contents are not to be relied on.
CsvLineKind ParseCsvLine(std::string_view line, char separator, CsvRecord& record);

// Hands out the records of a whole file, id and rest as ParseCsvLine reads them. The separator
// is the one under which the first data line reads as a record (the semicolon when both would).
// The first non-blank line may be a title line: it is kept, not handed out, never counted as
// bad, and gives the titles of the id and rest columns. Blank lines are skipped, and a UTF-8
// byte-order mark at the start of the file is dropped. A bad record's Rest is its line.
class CsvReader : public RecordSource {
  public:
    // Does not take ownership; reads `input` from where it stands.
    explicit CsvReader(TextInput& input) : input_(input) {}
    // Reads a later part of a file, cut at a line end, whose separator its start has settled: no
    // title line and no byte-order mark are looked for.
    CsvReader(TextInput& input, char separator)
        : input_(input), separator_(separator), decided_(true), continuing_(true) {}
    // Reads the part of a file that holds its first non-blank line, cut at line ends, under the
    // separator and title line that `start` settled from the file's first two non-blank lines:
    // the first non-blank line is passed over when `start` found it a title. `fileStart`: the
    // part is the file's beginning, where a byte-order mark is dropped.
    CsvReader(TextInput& input, const CsvReader& start, bool fileStart)
        : input_(input),
          separator_(start.separator_),
          decided_(true),
          continuing_(!fileStart),
          titlePending_(start.hasTitle_),
          hasTitle_(start.hasTitle_),
          title_(start.title_) {}

    RecordStatus Next(PointRecord& record) override;
    std::uint64_t LinesRead() const override { return input_.LineNumber(); }
    bool ReadFailed() const override { return input_.ReadFailed(); }
    // Reads as far as the first record, which decides whether the first line is a title.
    InputTitles Titles() override;

    // ';' or '\t': the separator decided so far (';' before any data line).
    char Separator() const { return separator_; }

    // The title line's first field, unquoted, and its fields behind the latitude's, as written;
    // empty when the file had no title line (or it has not been read yet).
    bool HasTitle() const { return hasTitle_; }
    const std::string& TitleId() const { return title_.Id; }
    const std::string& TitleRest() const { return title_.Rest; }

  private:
    // The next line's record into `record`; a bad one with its Line and, as Rest, its text.
    RecordStatus NextInto(CsvRecord& record);
    bool NextNonBlankLine(std::string_view& line);
    // Picks the separator under which the held line looks like a title (';' when neither).
    void DecideFromHeldLine();
    // Settles the held first line under the separator now decided: title or bad.
    bool HeldLineIsBad();

    TextInput& input_;
    char separator_ = ';';
    bool decided_ = false;
    bool continuing_ = false;    // not the file's start
    bool titlePending_ = false;  // the next non-blank line is the title that the start settled

    // The first non-blank line, held while it reads as a record under neither separator.
    bool holding_ = false;
    std::string held_;
    std::uint64_t heldLine_ = 0;

    // What was read with the line that decided the separator, handed out at the next call.
    std::optional<RecordStatus> deferred_;
    CsvRecord deferredRecord_;

    // The record handed out last, and one read ahead by Titles.
    CsvRecord current_;
    std::optional<RecordStatus> ahead_;
    bool begun_ = false;

    bool hasTitle_ = false;
    CsvRecord title_;
};

// The records of a block of a file after its first, read under the separator that `start`, the
// CsvReader of the file's first block, settled.
std::unique_ptr<RecordSource> OpenCsvLater(TextInput& block, const RecordSource& start);

// The records of the part of a file that holds its first non-blank line, read under what
// `start`, the CsvReader of the file's first two non-blank lines, settled; `fileStart`: the part
// is the file's beginning.
std::unique_ptr<RecordSource> OpenCsvStart(TextInput& block, const RecordSource& start,
                                           bool fileStart);

// The lines of `bytes`, whole lines of a file, that settle its separator and title line, at most
// two: its non-blank lines (the first one, title or record, and the one that decides if it does
// not). `fileStart`: the bytes are the file's beginning (a mark alone on the first line is blank).
int CsvStartLines(std::string_view bytes, bool fileStart);

}  // namespace quelbex
