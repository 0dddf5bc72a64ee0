#include "cli/file_mode.h"

#include <ostream>
#include <string_view>

#include "cli/mode.h"
#include "cli/options.h"
#include "fileconv/column_groups.h"
#include "fileconv/file_command.h"
#include "fileconv/layouts.h"
#include "fileconv/methods.h"
#include "fileconv/name_table.h"
#include "transform/point_conversion.h"

namespace quelbex {

namespace {

constexpr std::string_view kFileMode = "file";
constexpr const char* kProgram = "quelbex-convert: ";
constexpr std::string_view kNoColumns = "none";

struct FileSettings {
    FileConversionRequest Request;
    bool Force = false;
};

// The command's dialogs on a terminal: messages to standard error, and the question about an
// existing output answered by --force.
class ConsoleHost : public FileCommandHost {
  public:
    ConsoleHost(std::ostream& err, const std::string& outputName, bool force)
        : err_(err), outputName_(outputName), force_(force) {}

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

// "planar,wgs": the groups named, and only they; "none" alone for no group.
std::string ApplyColumns(FileSettings& settings, std::string_view list) {
    OutputOptions chosen = settings.Request.Options;
    for (const ColumnGroup& group : ColumnGroups()) {
        chosen.*group.Chosen = false;
    }
    const std::string error = "chybný seznam sloupců " + std::string(list);
    if (list == kNoColumns) {
        settings.Request.Options = chosen;
        return "";
    }
    for (std::string_view rest = list;;) {
        const std::size_t comma = rest.find(',');
        const ColumnGroup* group = FindByName(ColumnGroups(), rest.substr(0, comma));
        if (group == nullptr) {
            return error;
        }
        chosen.*group->Chosen = true;
        if (comma == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(comma + 1);
    }
    settings.Request.Options = chosen;
    return "";
}

std::vector<Option<FileSettings>> MakeOptions() {
    std::string layoutHelp =
        "formát vstupu (výchozí " + std::string(Layouts()[0].Name) + "):" + LayoutLines();
    std::string columnsHelp = "skupiny sloupců oddělené čárkou (výchozí planar):";
    for (const ColumnGroup& group : ColumnGroups()) {
        columnsHelp += "\n" + std::string(group.Name);
        columnsHelp.append(12 - group.Name.size(), ' ');
        columnsHelp += group.Help;
    }
    columnsHelp += "\nnone        žádná skupina, jen id a zbytek řádku";

    return {
        {{"--layout", JoinNames(Layouts(), "|"), layoutHelp},
         [](FileSettings& s, std::string_view value) {
             const LayoutRow* layout = nullptr;
             std::string error = LayoutByName(value, layout);
             if (layout != nullptr) {
                 s.Request.Layout = layout->Value;
             }
             return error;
         }},
        {{"--method", JoinNames(kMethods, "|"), MethodHelp()},
         [](FileSettings& s, std::string_view value) {
             return MethodByName(value, s.Request.Method);
         }},
        {{"--columns", "SEZNAM", columnsHelp}, ApplyColumns},
        {{"--third-quadrant", "", "rovinné souřadnice jako záporné hodnoty"},
         [](FileSettings& s, std::string_view) -> std::string {
             s.Request.Options.ThirdQuadrant = true;
             return "";
         }},
        {{"--header", "", "první řádek s názvy sloupců"},
         [](FileSettings& s, std::string_view) -> std::string {
             s.Request.Options.HeaderLine = true;
             return "";
         }},
        {{"--separator", JoinNames(kSeparators, "|"),
          "oddělovač sloupců (výchozí " + std::string(kSeparators[0].Name) + ")"},
         [](FileSettings& s, std::string_view value) -> std::string {
             const SeparatorRow* separator = FindByName(kSeparators, value);
             if (separator == nullptr) {
                 return "neznámý oddělovač " + std::string(value);
             }
             s.Request.Options.Separator = separator->Value;
             return "";
         }},
        {{"--force", "",
          "přepíše existující VÝSTUP; bez ní je to chyba\na soubor zůstane beze změny"},
         [](FileSettings& s, std::string_view) -> std::string {
             s.Force = true;
             return "";
         }},
    };
}

const std::vector<Option<FileSettings>>& FileOptions() {
    static const std::vector<Option<FileSettings>> options = MakeOptions();
    return options;
}

}  // namespace

std::string FileModeSynopsis() {
    return "  quelbex-convert file [volby] VSTUP VÝSTUP\n";
}

std::string FileModeHelp() {
    return FileModeSynopsis() +
           "      převede soubor bodů WGS84 do S-JTSK; VSTUP \"-\" čte standardní vstup,\n"
           "      VÝSTUP \"-\" píše na standardní výstup\n"
           "\n"
           "Volby režimu file:\n" +
           OptionsHelp(Texts(std::span(FileOptions()))) +
           "\n"
           "  Délka a šířka jsou ve stupních s desetinnou tečkou. Výstup má sloupce id,\n"
           "  zvolené skupiny a zbytek vstupního řádku; čísla se šesti desetinnými místy,\n"
           "  každý řádek končí CR LF. Prázdné řádky se přeskočí; řádky s chybným\n"
           "  formátem se nepřevedou a jejich čísla se vypíšou na standardní chybový výstup;\n"
           "  s --method cuzk stejně tak body mimo oblast opravné tabulky ČÚZK.\n"
           "  Návratový kód: 0 vše převedeno, 1 některé řádky nebyly převedeny,\n"
           "  2 chybné volání nebo soubor nelze otevřít či zapsat.\n"
           "\n"
           "Příklad: soubor body.txt se dvěma řádky\n"
           "  1, 14.567, 50.345\n"
           "  2, 14.875980, 50.54\n"
           "převede příkaz\n"
           "  quelbex-convert file body.txt vysledek.csv\n";
}

int RunFileMode(const std::vector<std::string>& args, std::istream&, std::ostream& out,
                std::ostream& err) {
    FileSettings settings;
    settings.Request.Layout = Layouts()[0].Value;
    const ParsedCall call = ParseArguments(std::span(FileOptions()), args, settings);
    if (const std::optional<int> status = EndsBeforeWork(call, kFileMode, out, err)) {
        return *status;
    }
    if (call.Operands.size() != 2) {
        return WrongCall(err, kFileMode, "je třeba zadat VSTUP a VÝSTUP");
    }
    FileConversionRequest& request = settings.Request;
    request.InputName = call.Operands[0];
    request.OutputName = call.Operands[1];

    ConsoleHost host(err, request.OutputName, settings.Force);
    PointConversion record;
    FileCommandSettings command;
    command.FlushEveryLine = false;
    command.DashMeansStandardStreams = true;
    switch (RunFileConversion(request, record, host, command)) {
        case FileConversionOutcome::Converted:
            return 0;
        case FileConversionOutcome::LinesSkipped:
            return 1;
        default:
            return 2;
    }
}

}  // namespace quelbex
