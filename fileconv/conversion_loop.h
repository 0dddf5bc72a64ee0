// The loop of a file conversion: records in, result lines out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fileconv/output_options.h"
#include "fileconv/readers/height_field.h"
#include "fileconv/readers/text_input.h"
#include "fileconv/record_source.h"
#include "fileconv/writers/result_line.h"
#include "fileconv/writers/result_output.h"
#include "transform/conversion_method.h"
#include "transform/inverse_conversion.h"
#include "transform/point_conversion.h"

namespace quelbex {

// How a loop went. The bad records are counted in full, but only the first few line numbers are
// kept so that memory does not grow with the input.
struct ConversionSummary {
    static constexpr std::size_t kKeptLineNumbers = 20;

    std::uint64_t Lines = 0;                  // input lines read, blank ones included
    std::uint64_t RecordsWritten = 0;         // result lines written (header not counted)
    std::uint64_t SkippedCount = 0;           // bad records, i.e. non-blank lines not converted
    std::vector<std::uint64_t> FirstSkipped;  // their line numbers, at most kKeptLineNumbers
    std::uint64_t OutsideCount = 0;           // records refused: outside the ČÚZK table
    std::vector<std::uint64_t> FirstOutside;  // their line numbers, at most kKeptLineNumbers
    bool WriteFailed = false;                 // the loop stopped at a failed write
    bool ReadFailed = false;                  // the input could not be read to its end
    std::string Fault;                        // the source's FaultMessage at the end
};

// Reads `records` to their end, converts each into `record` (LonWgs/LatWgs in degrees as read)
// by `method` and writes one result line per converted record; bad records, and records the
// method refuses (outside the ČÚZK table), are noted in the summary and get no line. Stops at the
// first failed write. Output flushed every line converts one record at a time, so that each
// line is in the file before the next record is read; otherwise records go kLaneCount at a time
// through ConvertBatchWith, with the same bytes.
// What the forward loop writes for each converted record: a result line (WriteResultLine) or a
// line of the surveyor's coordinate list.
using ForwardRecordWriter = void (*)(ResultOutput& output, std::string_view id,
                                     std::string_view rest, const PointConversion& conversion,
                                     const OutputOptions& options);

ConversionSummary ConvertRecords(RecordSource& records, ResultOutput& output,
                                 const OutputOptions& options, PointConversion& record,
                                 ForwardRecordWriter write = WriteResultLine,
                                 ConversionMethod method = ConversionMethod::Published);

// What the way back writes for each converted record: a result line (WriteResultLine) or a GPX
// waypoint.
using InverseRecordWriter = void (*)(ResultOutput& output, std::string_view id,
                                     std::string_view rest, const InverseConversion& conversion,
                                     const OutputOptions& options);

// The same loop for the way back: X and Y in metres as understood, through ConvertInverseWith
// by `method` (kLaneCount at a time through ConvertInverseBatchWith), each converted record
// written by `write`; pairs the method refuses are noted as above.
ConversionSummary ConvertRecords(SjtskRecordSource& records, ResultOutput& output,
                                 const OutputOptions& options, InverseConversion& record,
                                 InverseRecordWriter write = WriteResultLine,
                                 ConversionMethod method = ConversionMethod::Published);

// How a long input is spread over the processor's threads.
struct BlockSettings {
    unsigned Threads = 2;  // threads that convert, besides the one that reads and writes
    // Input bytes per block, before it is cut at a line end. Small: the blocks in flight and
    // their results then stay in the processor's caches and take few fresh pages (512 KiB took
    // 9 % more processor time on two threads).
    std::size_t BlockBytes = 128 * 1024;
};

// How the records of each block are read.
template <class Record>
struct BlockRecords {
    using Opener = std::unique_ptr<BasicRecordSource<Record>> (*)(TextInput& block);
    // The records of a block of whole lines (the first unless Reading.OpenStart, and every block
    // unless Reading.OpenLater), and the source of the input's start; `block` outlives them.
    Opener Open = nullptr;
    BlockReading<Record> Reading{};
    // With heights: the height in each record's rest, a record without one being bad.
    HeightFieldReader ReadHeight = nullptr;
};

// Called once, before the first result line, with the titles of the input's start (a header).
using BlockInputBegin = std::function<void(InputTitles titles)>;

// ConvertRecords over an input of lines read in blocks: the input is read in blocks of whole
// lines (cut after a line end, never between the CR and LF of one; a Ctrl-Z ends the data), each
// block's records are read by `records` and converted on one of `blocks.Threads` threads, and the
// result lines are written in the input's order. The bytes, the summary (line numbers counted
// over the whole input) and the values left in `record` are those of ConvertRecords over the
// whole input with buffered output. At most Threads + 2 blocks (of at most 64 threads) and about
// 4 MiB of input are in memory at a time, besides the blocks that hold the lines settling how
// the input is read (Reading.StartLines; blocks of blank lines between them are only counted).
// A failed write stops every thread; an error thrown while a block is converted stops every
// thread and is thrown again here.
ConversionSummary ConvertRecordBlocks(TextInput& input, const BlockRecords<PointRecord>& records,
                                      ResultOutput& output, const OutputOptions& options,
                                      PointConversion& record, ForwardRecordWriter write,
                                      ConversionMethod method, const BlockSettings& blocks,
                                      const BlockInputBegin& begin = {});
ConversionSummary ConvertRecordBlocks(TextInput& input, const BlockRecords<SjtskRecord>& records,
                                      ResultOutput& output, const OutputOptions& options,
                                      InverseConversion& record, InverseRecordWriter write,
                                      ConversionMethod method, const BlockSettings& blocks,
                                      const BlockInputBegin& begin = {});

// ConvertRecords over an input that cannot be cut before it is read (XML): its records are read
// on this thread, in order, and handed in blocks of about `blocks.BlockBytes` bytes of records to
// `blocks.Threads` threads that convert them and make their result lines, which are written in
// the input's order. The bytes, the summary and the values left in `record` are those of
// ConvertRecords with buffered output. At most Threads + 2 blocks (of at most 64 threads) and
// about 4 MiB of records are in memory at a time; a block ends at the record that fills it, so a
// record's texts, which every reader bounds, are the most it can exceed that by. A failed write
// stops every thread. An error thrown while records are read ends the reading: the blocks before
// it are written, the threads stopped, and it is thrown again here; one thrown while a block is
// converted stops every thread and is thrown again here.
ConversionSummary ConvertRecordBlocks(RecordSource& records, ResultOutput& output,
                                      const OutputOptions& options, PointConversion& record,
                                      ForwardRecordWriter write, ConversionMethod method,
                                      const BlockSettings& blocks);

}  // namespace quelbex
