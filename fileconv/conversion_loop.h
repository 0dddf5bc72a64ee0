// The loop of a file conversion: records in, result lines out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "fileconv/output_options.h"
#include "fileconv/record_source.h"
#include "fileconv/result_line.h"
#include "fileconv/result_output.h"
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
// line is in the file before the next record is read; otherwise records go two at a time through
// ConvertPairWith, with the same bytes.
// What the forward loop writes for each converted record: a result line (WriteResultLine) or a
// line of the surveyor's coordinate list.
using ForwardRecordWriter = void (*)(ResultOutput& output, std::string_view id,
                                     std::string_view rest, const PointConversion& conversion,
                                     const OutputOptions& options);

ConversionSummary ConvertRecords(RecordSource& records, ResultOutput& output,
                                 const OutputOptions& options, PointConversion& record,
                                 ConversionMethod method = ConversionMethod::Published,
                                 ForwardRecordWriter write = WriteResultLine);

// What the way back writes for each converted record: a result line (WriteResultLine) or a GPX
// waypoint.
using InverseRecordWriter = void (*)(ResultOutput& output, std::string_view id,
                                     std::string_view rest, const InverseConversion& conversion,
                                     const OutputOptions& options);

// The same loop for the way back: X and Y in metres as understood, through ConvertInverseWith
// by `method` (the published method in pairs through ConvertInversePair), each converted record
// written by `write`; pairs the method refuses are noted as above.
ConversionSummary ConvertRecords(SjtskRecordSource& records, ResultOutput& output,
                                 const OutputOptions& options, InverseConversion& record,
                                 InverseRecordWriter write = WriteResultLine,
                                 ConversionMethod method = ConversionMethod::Published);

}  // namespace quelbex
