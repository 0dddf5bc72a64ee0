// The modes of quelbex-convert, each a row: its word, its help and what runs it.
#pragma once

#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quelbex {

struct Mode {
    std::string_view Name;  // "point", "file"
    // The usage lines ("quelbex-convert file [volby] VSTUP VÝSTUP"), each ending with '\n'.
    std::string (*Synopsis)();
    // Everything `quelbex-convert MODE --help` prints.
    std::string (*Help)();
    // args: the words after the mode's name. Returns the exit status.
    int (*Run)(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
               std::ostream& err);
};

std::span<const Mode> Modes();

// "quelbex-convert: WHAT", the usage of `mode` (of every mode for nullptr) and where to find the
// help, on `err`. Returns 2, the exit status of a wrong call.
int WrongCall(std::ostream& err, const Mode* mode, std::string_view what);

}  // namespace quelbex
