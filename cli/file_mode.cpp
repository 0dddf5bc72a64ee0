#include "cli/file_mode.h"

#include <optional>
#include <ostream>
#include <string_view>

#include "fileconv/file_command.h"
#include "fileconv/platform_file.h"
#include "transform/point_conversion.h"

namespace quelbex {

namespace {

constexpr const char* kProgram = "quelbex-convert: ";

// The command's dialogs on a terminal: messages to standard error, and the question about an
// existing output answered by --force.
class ConsoleHost : public FileCommandHost {
  public:
    ConsoleHost(std::ostream& err, const std::string& outputName, bool force)
        : err_(err), outputName_(outputName), force_(force) {}

    bool FileExists(const std::string& name) override { return platform::IsRegularFile(name); }

    bool Confirm(const std::string&, const std::string&) override {
        if (!force_) {
            err_ << kProgram << "Soubor " << outputName_
                 << " již existuje; přepsat ho lze volbou --force\n";
        }
        return force_;
    }

    void ShowMessage(const std::string& text) override { err_ << kProgram << text << '\n'; }

  private:
    std::ostream& err_;
    const std::string& outputName_;
    bool force_;
};

int WrongCall(std::ostream& err, const std::string& what) {
    err << kProgram << what << "\n"
        << "Použití: quelbex-convert file [--layout ascii|waypoint] [--columns SEZNAM]\n"
        << "         [--third-quadrant] [--header] [--separator comma|semicolon|tab] [--force]\n"
        << "         VSTUP VÝSTUP\n"
        << "Podrobnosti: quelbex-convert --help\n";
    return 2;
}

bool ParseColumns(std::string_view list, OutputOptions& options) {
    OutputOptions chosen = options;
    chosen.PlanarColumns = chosen.GeographicColumns = chosen.WgsColumns = false;
    bool none = false;
    std::size_t items = 0;
    for (;;) {
        const std::size_t comma = list.find(',');
        const std::string_view item = list.substr(0, comma);
        ++items;
        if (item == "planar") {
            chosen.PlanarColumns = true;
        } else if (item == "geographic") {
            chosen.GeographicColumns = true;
        } else if (item == "wgs") {
            chosen.WgsColumns = true;
        } else if (item == "none") {
            none = true;
        } else {
            return false;
        }
        if (comma == std::string_view::npos) {
            break;
        }
        list.remove_prefix(comma + 1);
    }
    if (none && items > 1) {
        return false;
    }
    options = chosen;
    return true;
}

}  // namespace

const char* FileModeHelp() {
    return "  quelbex-convert file [volby] VSTUP VÝSTUP\n"
           "      převede soubor bodů WGS84 do S-JTSK; VSTUP \"-\" čte standardní vstup,\n"
           "      VÝSTUP \"-\" píše na standardní výstup\n"
           "\n"
           "Volby režimu file:\n"
           "  --layout ascii|waypoint  formát vstupu (výchozí ascii):\n"
           "                           ascii: id, délka, šířka[, další sloupce]\n"
           "                           waypoint: délka, šířka, id, další sloupce\n"
           "                           (export Waypoint+ pro CartaLinx)\n"
           "  --columns SEZNAM         skupiny sloupců oddělené čárkou (výchozí planar):\n"
           "                           planar      rovinné S-JTSK: -xkrov, -ykrov (metry)\n"
           "                           geographic  zeměpisné S-JTSK: ljtsk, fijtsk (stupně)\n"
           "                           wgs         původní WGS84: lwgs84, fiwgs84 (stupně)\n"
           "                           none        žádná skupina, jen id a zbytek řádku\n"
           "  --third-quadrant         rovinné souřadnice jako záporné hodnoty\n"
           "  --header                 první řádek s názvy sloupců\n"
           "  --separator comma|semicolon|tab\n"
           "                           oddělovač sloupců (výchozí comma)\n"
           "  --force                  přepíše existující VÝSTUP; bez ní je to chyba\n"
           "                           a soubor zůstane beze změny\n"
           "\n"
           "  Délka a šířka jsou ve stupních s desetinnou tečkou. Výstup má sloupce id,\n"
           "  zvolené skupiny a zbytek vstupního řádku; čísla se šesti desetinnými místy,\n"
           "  každý řádek končí CR LF. Prázdné řádky se přeskočí; řádky s chybným\n"
           "  formátem se nepřevedou a jejich čísla se vypíšou na standardní chybový výstup.\n"
           "  Návratový kód: 0 vše převedeno, 1 některé řádky nebyly převedeny,\n"
           "  2 chybné volání nebo soubor nelze otevřít či zapsat.\n"
           "\n"
           "Příklad: soubor body.txt se dvěma řádky\n"
           "  1, 14.567, 50.345\n"
           "  2, 14.875980, 50.54\n"
           "převede příkaz\n"
           "  quelbex-convert file body.txt vysledek.csv\n";
}

int RunFileMode(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    FileConversionRequest request;
    request.Layout = InputLayout::Ascii;
    bool force = false;
    std::vector<std::string> names;
    bool optionsEnded = false;

    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (optionsEnded || arg == "-" || arg.rfind("--", 0) != 0) {
            if (!optionsEnded && arg.size() > 1 && arg[0] == '-' && arg != "-") {
                return WrongCall(err, "neznámá volba " + arg);
            }
            names.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        std::string name = arg;
        std::optional<std::string> value;
        if (const std::size_t eq = arg.find('='); eq != std::string::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
        }
        const bool takesValue = name == "--layout" || name == "--columns" || name == "--separator";
        if (takesValue && !value) {
            if (i + 1 == args.size()) {
                return WrongCall(err, "volba " + name + " potřebuje hodnotu");
            }
            value = args[++i];
        } else if (!takesValue && value) {
            return WrongCall(err, "volba " + name + " nemá hodnotu");
        }

        if (name == "--help") {
            out << "Použití:\n" << FileModeHelp();
            return 0;
        } else if (name == "--layout") {
            if (*value == "ascii") {
                request.Layout = InputLayout::Ascii;
            } else if (*value == "waypoint") {
                request.Layout = InputLayout::WaypointPlus;
            } else {
                return WrongCall(err, "neznámý formát vstupu " + *value);
            }
        } else if (name == "--columns") {
            if (!ParseColumns(*value, request.Options)) {
                return WrongCall(err, "chybný seznam sloupců " + *value);
            }
        } else if (name == "--separator") {
            if (*value == "comma") {
                request.Options.Separator = ',';
            } else if (*value == "semicolon") {
                request.Options.Separator = ';';
            } else if (*value == "tab") {
                request.Options.Separator = '\t';
            } else {
                return WrongCall(err, "neznámý oddělovač " + *value);
            }
        } else if (name == "--third-quadrant") {
            request.Options.ThirdQuadrant = true;
        } else if (name == "--header") {
            request.Options.HeaderLine = true;
        } else if (name == "--force") {
            force = true;
        } else {
            return WrongCall(err, "neznámá volba " + name);
        }
    }
    if (names.size() != 2) {
        return WrongCall(err, "je třeba zadat VSTUP a VÝSTUP");
    }
    request.InputName = names[0];
    request.OutputName = names[1];

    ConsoleHost host(err, request.OutputName, force);
    PointConversion record;
    FileCommandSettings settings;
    settings.FlushEveryLine = false;
    settings.DashMeansStandardStreams = true;
    switch (RunFileConversion(request, record, host, settings)) {
        case FileConversionOutcome::Converted:
            return 0;
        case FileConversionOutcome::LinesSkipped:
            return 1;
        default:
            return 2;
    }
}

}  // namespace quelbex
