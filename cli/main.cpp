// quelbex-convert: the command-line companion of the Quelbex window.
#include <iostream>
#include <string>
#include <vector>

#include "cli/entry_point.h"
#include "cli/file_mode.h"
#include "cli/point_mode.h"

namespace {

void PrintUsage(std::ostream& out) {
    out << "quelbex-convert: převod souřadnic WGS84 do S-JTSK\n"
           "\n"
           "Použití:\n"
           "  quelbex-convert point ŠÍŘKA DÉLKA\n"
           "      jeden bod WGS84 ve stupních (desetinná tečka); vypíše deset řádků\n"
           "      \"název<TAB>hodnota\"\n"
           "  quelbex-convert point -\n"
           "      body \"ŠÍŘKA DÉLKA\" po řádcích ze standardního vstupu; na každý bod\n"
           "      jeden řádek deseti hodnot oddělených tabulátorem\n"
        << quelbex::FileModeHelp()
        << "\n"
           "  quelbex-convert --help\n"
           "      vypíše tuto nápovědu\n";
}

int WrongCall(const std::string& what) {
    std::cerr << "quelbex-convert: " << what
              << "\n"
                 "Použití: quelbex-convert point ŠÍŘKA DÉLKA\n"
                 "         quelbex-convert point -\n"
                 "         quelbex-convert file [volby] VSTUP VÝSTUP\n"
                 "         quelbex-convert --help\n";
    return 2;
}

}  // namespace

int quelbex::ConvertMain(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        return WrongCall("chybí režim (point nebo file)");
    }
    const std::string mode = args.front();
    args.erase(args.begin());
    if (mode == "--help" || mode == "-h") {
        if (!args.empty()) {
            return WrongCall("--help nebere žádné další argumenty");
        }
        PrintUsage(std::cout);
        return std::cout.flush() ? 0 : 2;
    }
    if (mode == "point") {
        return quelbex::RunPointMode(args, std::cin, std::cout, std::cerr);
    }
    if (mode == "file") {
        return quelbex::RunFileMode(args, std::cout, std::cerr);
    }
    return WrongCall("neznámý režim " + mode);
}

#ifndef _WIN32
int main(int argc, char** argv) {
    return quelbex::ConvertMain(argc, argv);
}
#endif
