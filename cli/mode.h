// The modes of quelbex-convert, each a row: its word, its help and what runs it.
#pragma once

#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quelbex {

struct OptionText;

struct Mode {
    std::string_view Name;  // "point", "file", "inverse"
    // The usage lines ("quelbex-convert file [volby] VSTUP VÝSTUP"), each ending with '\n'.
    std::string (*Synopsis)();
    // Everything `quelbex-convert MODE --help` prints.
    std::string (*Help)();
    // The rows of its option table, as its help lists them (without --help), for the manual page
    // and the shell completion.
    std::vector<const OptionText*> (*Options)();
    // args: the words after the mode's name. Returns the exit status.
    int (*Run)(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
               std::ostream& err);
};

std::span<const Mode> Modes();

// "quelbex-convert: WHAT", the usage of the mode called `mode` (of every mode for "") and where
// to find the help, on `err`. Returns 2, the exit status of a wrong call.
int WrongCall(std::ostream& err, std::string_view mode, std::string_view what);

struct ParsedCall;

// What every mode does first with its parsed call: a wrong call or --help ends the run here,
// with the exit status returned; otherwise nothing is returned and the mode goes on.
std::optional<int> EndsBeforeWork(const ParsedCall& call, std::string_view mode, std::ostream& out,
                                  std::ostream& err);

}  // namespace quelbex
