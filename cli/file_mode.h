// `quelbex-convert file`: the window's file conversion command, driven by arguments.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace quelbex {

struct OptionText;

// args: the words after "file". Reads and writes the named files, or standard input and output
// for "-". Returns the exit status: 0 every line converted, 1 some lines were not records (the
// others are written), 2 a wrong call or a file that can't be opened or written. `out` gets only
// the help text; messages are Czech, on `err`. `in` is unused: "-" reads the process's standard
// input as a file.
int RunFileMode(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                std::ostream& err);

std::string FileModeSynopsis();
std::string FileModeHelp();
std::vector<const OptionText*> FileModeOptions();

}  // namespace quelbex
