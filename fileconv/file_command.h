// The file conversion command: what "Převeď" does on the file tab, and what the command-line
// companion's file mode runs. It takes what it needs as a plain request, so that it knows
// nothing of the window; it checks and opens the files and runs the stream level
// (stream_conversion.h) between them.
#pragma once

#include <cstddef>
#include <string>

#include "fileconv/stream_conversion.h"
#include "transform/conversion_method.h"
#include "transform/point_conversion.h"

namespace quelbex {

struct FileConversionRequest {
    std::string OutputName;  // exactly as typed; relative to the current directory
    std::string InputName;   // the name held by the open dialog; empty before the first choice
    // The rest as in ConversionRequest.
    InputLayout Layout = InputLayout::None;  // forward only
    OutputOptions Options{};
    ConversionMethod Method = ConversionMethod::Published;  // both directions
    quelbex::Direction Direction = quelbex::Direction::Forward;
    OutputFormat Format = OutputFormat::Text;
    bool Heights = false;
    quelbex::InverseLayout InverseLayout = quelbex::InverseLayout::Ascii;  // the way back only
};

// What differs between the window and the command line: how the user is asked and told.
class FileCommandHost : public MessageHost {
  public:
    // Asked before an existing output file is replaced (an existing regular file, not a
    // directory). The window's Yes/No confirmation box; true for Yes.
    virtual bool Confirm(const std::string& text, const std::string& caption) = 0;
};

// Runs the whole command for the window: every line is flushed to the file as soon as it is
// written. `record` is the caller's working storage; a forward conversion leaves the last
// record's values in it, the way back does not touch it.
FileConversionOutcome RunFileConversion(const FileConversionRequest& request,
                                        PointConversion& record, FileCommandHost& host);

// How the command touches its files; the defaults are the window's.
struct FileCommandSettings {
    // Flush every line (the window) or only when the buffer is full and at the end (the
    // command-line mode). The bytes written are the same.
    bool FlushEveryLine = true;
    // "-" as InputName means standard input, as OutputName standard output (command line).
    bool DashMeansStandardStreams = false;
    // Threads that convert the records when the output is buffered and the input is a regular
    // file of more than two blocks: in blocks of lines read apart for a layout that allows it
    // (Blocks in its row, and the way back), else (GPX) read in order on the calling thread and
    // converted in blocks of records. Otherwise, and with 1, records are converted one after
    // another on the calling thread. The bytes and messages are the same either way.
    unsigned Threads = 1;
    std::size_t BlockBytes = BlockSettings{}.BlockBytes;  // input bytes per block
};

FileConversionOutcome RunFileConversion(const FileConversionRequest& request,
                                        PointConversion& record, FileCommandHost& host,
                                        const FileCommandSettings& settings);

}  // namespace quelbex
