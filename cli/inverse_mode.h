// `quelbex-convert inverse`: one S-JTSK pair, or a stream of them, back to WGS84 with every
// intermediate value printed.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace quelbex {

struct OptionText;

// args: the words after "inverse": "A B" in any S-JTSK notation, or "-". Returns the exit
// status: 0, 1 when lines of `in` were skipped, 2 for a wrong call. Messages are Czech, on
// `err`.
int RunInverseMode(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                   std::ostream& err);

std::string InverseModeSynopsis();
std::string InverseModeHelp();
std::vector<const OptionText*> InverseModeOptions();

}  // namespace quelbex
