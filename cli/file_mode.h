// `quelbex-convert file`: the window's file conversion command, driven by arguments.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace quelbex {

// args: the words after "file". Reads and writes the named files, or standard input and output
// for "-". Returns the exit status: 0 every line converted, 1 some lines were not records (the
// others are written), 2 a wrong call or a file that can't be opened or written. `out` gets only
// the help text; messages are Czech, on `err`.
int RunFileMode(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The usage lines of the file mode and its options, for the companion's help.
const char* FileModeHelp();

}  // namespace quelbex
