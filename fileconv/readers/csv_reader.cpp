/*
 * Splits separated lines into fields, classifies each line as record, title or bad, and streams
 * the results. ParseCsvLine judges one line under a given separator; CsvReader tries both
 * separators until one is decided, then parses each line once. Until then the first non-blank line
 * is held, since only a later line or the end of input settles whether it is a title. A result
 * read too early waits in `deferred_` (the held line goes first) or in `ahead_` (Titles was called
 * before Next).
 */
#include "fileconv/readers/csv_reader.h"

#include <utility>

#include "fileconv/readers/line_reader.h"
#include "transform/coordinate_check.h"

namespace quelbex {

namespace {

// Walks the fields of one line. A field whose first byte is a quote runs to the quote that
// closes it ("" inside is one quote); blanks may follow it before the separator.
class FieldCursor {
  public:
    FieldCursor(std::string_view line, char separator) : line_(line), separator_(separator) {}

    // The next field into `out`; false for a quote not closed or followed by more than blanks.
    bool Read(std::string& out) {
        out.clear();
        separatorFollowed_ = false;
        const std::size_t n = line_.size();
        if (pos_ < n && line_[pos_] == '"') {
            ++pos_;
            for (;;) {
                const std::size_t quote = line_.find('"', pos_);
                if (quote == std::string_view::npos) {
                    return false;
                }
                // `"a""b"` takes two rounds: the first appends a and one quote, the second appends
                // b and leaves the loop.
                out.append(line_.substr(pos_, quote - pos_));
                pos_ = quote + 1;
                if (pos_ < n && line_[pos_] == '"') {
                    out.push_back('"');
                    ++pos_;
                    continue;
                }
                break;
            }
            // The separator is tested before the blank, because a tab can be both; otherwise a tab
            // separator would be skipped as padding.
            while (pos_ < n && line_[pos_] != separator_ && IsBlank(line_[pos_])) {
                ++pos_;
            }
            if (pos_ == n) {
                return true;
            }
            if (line_[pos_] != separator_) {
                return false;
            }
            ++pos_;
            separatorFollowed_ = true;
            return true;
        }
        // Only a quote as the first byte is special; one further on is plain text. At the line end
        // this gives an empty field and true, so callers check SeparatorFollowed before reading
        // another.
        const std::size_t stop = line_.find(separator_, pos_);
        if (stop == std::string_view::npos) {
            out.append(line_.substr(pos_));
            pos_ = n;
            return true;
        }
        out.append(line_.substr(pos_, stop - pos_));
        pos_ = stop + 1;
        separatorFollowed_ = true;
        return true;
    }

    // Whether the field read last ended at a separator (not the line end).
    bool SeparatorFollowed() const { return separatorFollowed_; }
    // `pos_` never passes the line's length, so `substr` can't throw; after a trailing separator
    // the result is empty.
    std::string_view Remaining() const { return line_.substr(pos_); }

  private:
    static bool IsBlank(char c) { return c == ' ' || c == '\t'; }

    std::string_view line_;
    char separator_;
    std::size_t pos_ = 0;
    bool separatorFollowed_ = false;
};

// A coordinate in degrees with a decimal comma or point, blanks around it allowed. The comma is
// read as a point; the number itself by the project's locale-free number reader.
bool ReadCoordinate(std::string& field, double& value) {
    for (char& c : field) {
        if (c == ',') {
            c = '.';
        }
    }
    LineReader reader(field);
    return reader.ReadNumber(value) && IsBlankLine(reader.ReadRest());
}

}  // namespace

CsvLineKind ParseCsvLine(std::string_view line, char separator, CsvRecord& record) {
    FieldCursor fields(line, separator);
    std::string longitude, latitude;
    // The id goes straight into `record`, so a title line keeps it too. `1;14,5` is bad: no
    // separator follows its second field.
    if (!fields.Read(record.Id) || !fields.SeparatorFollowed() || !fields.Read(longitude) ||
        !fields.SeparatorFollowed() || !fields.Read(latitude)) {
        return CsvLineKind::Bad;
    }
    // Taken by position, not through Read, so quotes stay: `1;14,5;50,1;x;"y"` gives `x;"y"`.
    const std::string_view rest =
        fields.SeparatorFollowed() ? fields.Remaining() : std::string_view();
    double lon = 0, lat = 0;
    const bool haveLon = ReadCoordinate(longitude, lon);
    const bool haveLat = ReadCoordinate(latitude, lat);
    if (!haveLon && !haveLat) {
        record.Rest.assign(rest);
        return CsvLineKind::Title;
    }
    if (!haveLon || !haveLat || !IsWgsCoordinate(lat, lon)) {
        return CsvLineKind::Bad;
    }
    record.Longitude = lon;
    record.Latitude = lat;
    record.Rest.assign(rest);
    return CsvLineKind::Record;
}

bool CsvReader::NextNonBlankLine(std::string_view& line) {
    while (input_.NextLine(line)) {
        // The mark goes before the blank test, so a first line holding nothing else counts as
        // blank.
        if (!continuing_ && input_.LineNumber() == 1 && line.starts_with("\xEF\xBB\xBF")) {
            line.remove_prefix(3);
        }
        if (!IsBlankLine(line)) {
            return true;
        }
    }
    return false;
}

bool CsvReader::HeldLineIsBad() {
    // `heldLine_` stays set, so no later line is held in its place; clearing `holding_` keeps the
    // end of input from settling this line again.
    holding_ = false;
    if (ParseCsvLine(held_, separator_, title_) == CsvLineKind::Title) {
        hasTitle_ = true;
        return false;
    }
    // A bad line may have left a partial id behind, which Titles would otherwise return.
    title_ = CsvRecord();
    return true;
}

RecordStatus CsvReader::Next(PointRecord& record) {
    RecordStatus status;
    if (ahead_) {
        status = *ahead_;
        ahead_.reset();
    } else {
        status = NextInto(current_);
    }
    record = PointRecord{};
    if (status == RecordStatus::End) {
        return status;
    }
    record.Line = current_.Line;
    record.Rest = current_.Rest;
    // A bad record gets only its line and text; the id in `current_` may be left over from a
    // failed parse.
    if (status == RecordStatus::Record) {
        record.Id = current_.Id;
        record.Longitude = current_.Longitude;
        record.Latitude = current_.Latitude;
    }
    return status;
}

InputTitles CsvReader::Titles() {
    // Reads ahead only before the first read; later, `current_` may hold a record already handed
    // out.
    if (!begun_) {
        ahead_ = NextInto(current_);
    }
    return {title_.Id, title_.Rest};
}

RecordStatus CsvReader::NextInto(CsvRecord& record) {
    begun_ = true;
    if (deferred_) {
        const RecordStatus status = *deferred_;
        deferred_.reset();
        std::swap(record, deferredRecord_);
        return status;
    }
    const auto bad = [&record](std::string_view text, std::uint64_t number) {
        record.Line = number;
        record.Rest.assign(text);
        return RecordStatus::Bad;
    };
    std::string_view line;
    while (NextNonBlankLine(line)) {
        const std::uint64_t number = input_.LineNumber();
        if (titlePending_) {
            titlePending_ = false;
            continue;
        }
        if (decided_) {
            // Once the separator is decided, a line shaped like a title is bad too.
            if (ParseCsvLine(line, separator_, record) != CsvLineKind::Record) {
                return bad(line, number);
            }
            record.Line = number;
            return RecordStatus::Record;
        }
        for (char separator : {';', '\t'}) {
            if (ParseCsvLine(line, separator, record) != CsvLineKind::Record) {
                continue;
            }
            separator_ = separator;
            decided_ = true;
            record.Line = number;
            if (holding_ && HeldLineIsBad()) {
                // the held line comes first
                deferred_ = RecordStatus::Record;
                std::swap(record, deferredRecord_);
                return bad(held_, heldLine_);
            }
            return RecordStatus::Record;
        }
        if (heldLine_ == 0) {  // the first non-blank line
            holding_ = true;
            // Copied, because the next read reassigns `line`.
            held_.assign(line);
            heldLine_ = number;
            continue;
        }
        // Two lines and no record yet: the held line's shape decides.
        DecideFromHeldLine();
        // The second line is bad in either case, having failed under both separators; it is
        // deferred only when the held line must be reported before it.
        if (HeldLineIsBad()) {
            deferred_ = RecordStatus::Bad;
            deferredRecord_.Line = number;
            deferredRecord_.Rest.assign(line);
            return bad(held_, heldLine_);
        }
        return bad(line, number);
    }
    // The input had a single non-blank line and no record: a title gives End at once, a bad line
    // is reported first.
    if (holding_) {
        DecideFromHeldLine();
        if (HeldLineIsBad()) {
            return bad(held_, heldLine_);
        }
    }
    return RecordStatus::End;
}

void CsvReader::DecideFromHeldLine() {
    CsvRecord scratch;
    separator_ = ParseCsvLine(held_, ';', scratch) != CsvLineKind::Title &&
                         ParseCsvLine(held_, '\t', scratch) == CsvLineKind::Title
                     ? '\t'
                     : ';';
    decided_ = true;
}

std::unique_ptr<RecordSource> OpenCsvLater(TextInput& block, const RecordSource& start) {
    // The layout table pairs this with Open<CsvReader>, whose source `start` is.
    return std::make_unique<CsvReader>(block, static_cast<const CsvReader&>(start).Separator());
}

std::unique_ptr<RecordSource> OpenCsvStart(TextInput& block, const RecordSource& start,
                                           bool fileStart) {
    // `start` must have settled the title as well, or the title line would be parsed as data and
    // reported bad.
    return std::make_unique<CsvReader>(block, static_cast<const CsvReader&>(start), fileStart);
}

int CsvStartLines(std::string_view bytes, bool fileStart) {
    TextInput input(bytes);
    int nonBlank = 0;
    // Stops at two, the most NextInto needs to decide; the mark and blank tests must match those
    // of NextNonBlankLine.
    for (std::string_view line; nonBlank < 2 && input.NextLine(line);) {
        if (fileStart && input.LineNumber() == 1 && line.starts_with("\xEF\xBB\xBF")) {
            line.remove_prefix(3);
        }
        nonBlank += IsBlankLine(line) ? 0 : 1;
    }
    return nonBlank;
}

}  // namespace quelbex
