/*
 * Holds what the program offers outside its modes: an option table with --version, and the full
 * help, put together from each mode's own help and the table.
 */
#include "cli/program.h"

#include <vector>

#include "cli/mode.h"

namespace quelbex {

std::span<const Option<ProgramSettings>> ProgramOptions() {
    // Static, because the returned span and the pointers made by Texts refer to these rows.
    static const std::vector<Option<ProgramSettings>> options = {
        {{"--version", "", "vypíše verzi programu"},
         [](ProgramSettings& s, std::string_view) -> std::string {
             s.Version = true;
             return "";
         }},
    };
    return options;
}

std::string ProgramHelp() {
    std::string text = "quelbex-convert: " + std::string(kProgramSummary) +
                       "\n"
                       "\n"
                       "Použití:\n";
    for (const Mode& mode : Modes()) {
        text += mode.Help() + "\n";
    }
    // Joined from the mode table, giving "point|file" for modes of those names.
    std::string modes;
    for (const Mode& mode : Modes()) {
        modes.append(modes.empty() ? "" : "|").append(mode.Name);
    }
    text += "  quelbex-convert " + modes + " --help\n" +
            "      nápověda jednoho režimu\n"
            "\n"
            "Volby bez režimu:\n" +
            OptionsHelp(Texts(ProgramOptions()));
    return text;
}

}  // namespace quelbex
