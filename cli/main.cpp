// quelbex-convert: the command-line companion of the Quelbex window.
#include <iostream>
#include <span>
#include <string>
#include <vector>

#include "cli/entry_point.h"
#include "cli/mode.h"
#include "cli/options.h"
#include "cli/program.h"
#include "fileconv/name_table.h"

namespace quelbex {
namespace {

int Main(std::vector<std::string> args) {
    // A first word without a leading dash names the mode. An empty word is treated the same way
    // and ends as an unknown mode.
    if (!args.empty() && (args.front().empty() || args.front()[0] != '-')) {
        const Mode* mode = FindByName(Modes(), args.front());
        if (mode == nullptr) {
            return WrongCall(std::cerr, "", "neznámý režim " + args.front());
        }
        // The mode gets only the words after its own name.
        args.erase(args.begin());
        return mode->Run(args, std::cin, std::cout, std::cerr);
    }
    if (args.size() == 1 && args.front() == "-h") {
        args.front() = "--help";
    }
    ProgramSettings settings;
    const ParsedCall call = ParseArguments(ProgramOptions(), args, settings);
    if (!call.Error.empty()) {
        return WrongCall(std::cerr, "", call.Error);
    }
    // Just one option is allowed here. The size check also catches a call with no words at all,
    // for which args.empty() picks the message about the missing mode.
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
    // Flushed before the status is settled, so that output that can't be written ends in 2.
    return std::cout.flush() ? 0 : 2;
}

}  // namespace
}  // namespace quelbex

int quelbex::ConvertMain(int argc, char** argv) {
    return Main(std::vector<std::string>(argv + 1, argv + argc));
}

#ifndef _WIN32
int main(int argc, char** argv) {
    return quelbex::ConvertMain(argc, argv);
}
#endif
