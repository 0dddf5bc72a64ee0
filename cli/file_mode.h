// `quelbex-convert file`: the window's file conversion command, driven by arguments.
#pragma once

#include <iosfwd>
#include <string>
#include <variant>
#include <vector>

#include "fileconv/file_command.h"

namespace quelbex {

struct OptionText;

// args: the words after "file". Reads and writes the named files, or standard input and output
// for "-". Returns the exit status: 0 every line converted, 1 some lines were not records (the
// others are written), 2 a wrong call or a file that can't be opened or written. `out` gets only
// the help text; messages are Czech, on `err`. `in` is unused: "-" reads the process's standard
// input as a file.
int RunFileMode(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                std::ostream& err);

// What a call asks for, read from its words as RunFileMode reads them: the request, with the two
// operands as its file names, and --force. Or the exit status of a call that ends before any
// file is touched (a wrong call, --help), its texts written on `out` and `err` as the mode
// writes them. A front-end without files runs the request through ConvertStream.
struct FileCall {
    FileConversionRequest Request;
    bool Force = false;
};
std::variant<FileCall, int> ReadFileCall(const std::vector<std::string>& args, std::ostream& out,
                                         std::ostream& err);

// The exit status of an outcome: 0 every line converted, 1 some lines skipped, else 2.
int FileModeStatus(FileConversionOutcome outcome);

std::string FileModeSynopsis();
std::string FileModeHelp();
std::vector<const OptionText*> FileModeOptions();

}  // namespace quelbex
