// The command-line companion's entry point behind main: the arguments arrive as UTF-8 on every
// system (on Windows, cli/windows_main.cpp converts them from the UTF-16 command line).
#pragma once

namespace quelbex {

// argv[1..argc-1] are the arguments in UTF-8. Returns the exit status.
int ConvertMain(int argc, char** argv);

}  // namespace quelbex
