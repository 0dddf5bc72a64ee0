// quelbex-convert: the command-line companion of the Quelbex window.
#include <iostream>
#include <span>
#include <string>
#include <vector>

#include "cli/mode.h"
#include "cli/options.h"
#include "fileconv/name_table.h"

namespace quelbex {
namespace {

// The words that stand without a mode.
struct ProgramSettings {
    bool Version = false;
};

const std::vector<Option<ProgramSettings>>& ProgramOptions() {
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
    std::string text =
        "quelbex-convert: převod souřadnic mezi WGS84 a S-JTSK\n"
        "\n"
        "Použití:\n";
    for (const Mode& mode : Modes()) {
        text += mode.Help() + "\n";
    }
    std::string modes;
    for (const Mode& mode : Modes()) {
        modes += (modes.empty() ? "" : "|") + std::string(mode.Name);
    }
    text += "  quelbex-convert " + modes + " --help\n" +
            "      nápověda jednoho režimu\n"
            "\n"
            "Volby bez režimu:\n" +
            OptionsHelp(Texts(std::span(ProgramOptions())));
    return text;
}

int Main(std::vector<std::string> args) {
    if (!args.empty() && (args.front().empty() || args.front()[0] != '-')) {
        const Mode* mode = FindByName(Modes(), args.front());
        if (mode == nullptr) {
            return WrongCall(std::cerr, "", "neznámý režim " + args.front());
        }
        args.erase(args.begin());
        return mode->Run(args, std::cin, std::cout, std::cerr);
    }
    if (args.size() == 1 && args.front() == "-h") {
        args.front() = "--help";
    }
    ProgramSettings settings;
    const ParsedCall call = ParseArguments(std::span(ProgramOptions()), args, settings);
    if (!call.Error.empty()) {
        return WrongCall(std::cerr, "", call.Error);
    }
    if (!call.Operands.empty() || args.size() != 1) {
        return WrongCall(std::cerr, "",
                         args.empty() ? "chybí režim (" + JoinNames(Modes(), " nebo ") + ")"
                                      : "volba " + args.front() + " nebere žádné další argumenty");
    }
    if (settings.Version) {
        std::cout << "quelbex-convert " QUELBEX_VERSION "\n";
    } else {
        std::cout << ProgramHelp();
    }
    return std::cout.flush() ? 0 : 2;
}

}  // namespace
}  // namespace quelbex

int main(int argc, char** argv) {
    return quelbex::Main(std::vector<std::string>(argv + 1, argv + argc));
}
