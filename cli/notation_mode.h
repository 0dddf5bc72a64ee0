// `quelbex-convert notation`: the point that a pasted text means, written in every standard
// notation, so that it can be checked or pasted elsewhere.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace quelbex {

// args: the words after "notation", joined by spaces into one text. Prints "name<TAB>text"
// lines: the three WGS84 forms for a WGS84 point, the four S-JTSK notations for an S-JTSK pair.
// Returns 0, or 2 for a text that is no point (the reader's message on `err`).
int RunNotationMode(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                    std::ostream& err);

struct OptionText;

std::string NotationModeSynopsis();
std::string NotationModeHelp();
std::vector<const OptionText*> NotationModeOptions();

}  // namespace quelbex
