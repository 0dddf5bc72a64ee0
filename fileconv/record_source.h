// What the conversion loop reads from: a stream of point records, whatever the input's form.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "transform/sjtsk_notation.h"

namespace quelbex {

// One record: WGS84 degrees that passed IsWgsCoordinate, the id and the rest of its input as
// bytes, and where it stood.
struct PointRecord {
    std::string_view Id;
    double Longitude = 0;  // deg, east positive
    double Latitude = 0;   // deg, north positive
    std::string_view Rest;
    std::uint64_t Line = 0;        // input line number, from 1
    std::optional<double> Height;  // m, ETRS89 ellipsoidal h; only when heights are read
};

// One record of the way back: an S-JTSK pair as ReadSjtskPair understood it, in any notation on
// input. A grammar leaves the two numbers in X and Y in the order they were written; the record
// source then puts them right.
struct SjtskRecord {
    std::string_view Id;
    double X = 0;  // m, southing, positive
    double Y = 0;  // m, westing, positive
    std::string_view Rest;
    std::uint64_t Line = 0;        // input line number, from 1
    std::optional<double> Height;  // m, normal height H (Bpv); only when heights are read
    // Why a bad record's two numbers are no pair; None when the line did not have the form.
    SjtskPairError Error = SjtskPairError::None;
};

// Names of the id and rest columns that an input gives itself (a spreadsheet's title line);
// empty for a name it does not give.
struct InputTitles {
    std::string_view Id;
    std::string_view Rest;
};

enum class RecordStatus {
    Record,  // a record was read
    Bad,     // input that is no record was passed over: Line says where, Rest holds its text if the
             // source keeps it
    End,     // the input is exhausted (or could not be read further, see ReadFailed)
};

template <class Record>
class BasicRecordSource {
  public:
    virtual ~BasicRecordSource() = default;

    // Reads on to the next record or bad record. The texts stay valid until the next call.
    virtual RecordStatus Next(Record& record) = 0;

    // Input lines read so far, blank ones included.
    virtual std::uint64_t LinesRead() const = 0;

    // True when the input ended because it could not be read further (not at its end).
    virtual bool ReadFailed() const = 0;

    // The input's own column names. May read ahead; call it before the first Next. The texts stay
    // valid as long as the source.
    virtual InputTitles Titles() { return {}; }

    // Why the input ended before its end although it could be read: the file as a whole is not
    // in the layout (a GPX file that is not XML, say). A Czech sentence for the user; empty
    // when the input was read to its end or only a read failed.
    virtual std::string FaultMessage() const { return {}; }
};

using RecordSource = BasicRecordSource<PointRecord>;
using SjtskRecordSource = BasicRecordSource<SjtskRecord>;

class TextInput;

// Whether an input of lines may be cut into blocks of whole lines that are read apart, on several
// threads (ConvertRecordBlocks), and what a block needs from the input's start.
template <class Record>
struct BlockReading {
    using Source = BasicRecordSource<Record>;

    bool Apart = false;
    // The records of a block after the first, given `start`: the source of the input's start
    // (the first block, or the lines that settle how the input is read), read as far as its
    // titles. nullptr: every block is read as the first is.
    std::unique_ptr<Source> (*OpenLater)(TextInput& block, const Source& start) = nullptr;
    // For an input whose first few non-blank lines settle how every line is read (the
    // spreadsheet's separator and title line): how many of them `bytes`, a block, holds, at most
    // SettlingLines; `fileStart` for the input's first block. nullptr: any lines do.
    int (*StartLines)(std::string_view bytes, bool fileStart) = nullptr;
    int SettlingLines = 0;
    // The records of the block that holds the first of those lines, given `start`; `fileStart`:
    // that block is the input's first.
    std::unique_ptr<Source> (*OpenStart)(TextInput& block, const Source& start,
                                         bool fileStart) = nullptr;
};

}  // namespace quelbex
