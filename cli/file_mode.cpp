/*
 * Reads the arguments of the file mode into a conversion request and runs it, turning the outcome
 * into an exit status. One option table drives parsing, the help text and the list of options
 * given to callers. Its handlers write into a FileSettings, and whatever depends on the direction
 * is settled after parsing, since --inverse may come last. ReadFileCall then checks option scopes
 * and applies layout, heights and columns in that order, each step relying on the ones before.
 * RunFileMode hands the result to RunFileConversion, with a ConsoleHost answering its questions on
 * the error stream.
 */
#include "cli/file_mode.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <ostream>
#include <string_view>
#include <system_error>
#include <thread>

#include "cli/heights.h"
#include "cli/mode.h"
#include "cli/options.h"
#include "fileconv/file_command.h"
#include "fileconv/layouts.h"
#include "fileconv/methods.h"
#include "fileconv/name_table.h"
#include "fileconv/writers/column_groups.h"
#include "transform/point_conversion.h"

namespace quelbex {

namespace {

constexpr std::string_view kFileMode = "file";
constexpr const char* kProgram = "quelbex-convert: ";
// Matched against the whole --columns value only. Inside a list it is looked up like a group name.
constexpr std::string_view kNoColumns = "none";

// What the option handlers fill during one ReadFileCall. Request and Force go on into the
// FileCall, while Layout and Columns are used up on the way.
struct FileSettings {
    FileConversionRequest Request;
    bool Force = false;
    // --layout and --columns are read once the direction is known, from that direction's table.
    std::optional<std::string> Layout;
    // Unset leaves the default columns. An empty text is different: it was given, and its empty
    // name is looked up as a group.
    std::optional<std::string> Columns;
};

// The output formats' words, each once, in the order of the conversions table: "text|gpx|points".
std::string OutputFormatNames() {
    // A format may have a row for each direction, so a name already taken is passed over and keeps
    // its first place.
    std::vector<std::string_view> names;
    for (const ConversionRow& row : ConversionRows()) {
        if (std::find(names.begin(), names.end(), row.Name) == names.end()) {
            names.push_back(row.Name);
        }
    }
    std::string text;
    for (const std::string_view name : names) {
        text += (text.empty() ? "" : "|") + std::string(name);
    }
    return text;
}

// --output-format's help: per direction the default, then each format's line from the conversions
// table.
std::string OutputFormatHelp() {
    std::string text;
    for (const Direction way : {Direction::Forward, Direction::Inverse}) {
        // The default is read from a default-constructed request, so the help follows a change of
        // it. That format needs a row in both directions, because the row found is used without a
        // null test.
        const ConversionRow* fallback = FindConversion(way, ConversionRequest{}.Format);
        text.append(way == Direction::Forward ? "formát výstupu" : "\ns --inverse")
            .append(" (výchozí ")
            .append(fallback->Name)
            .append("):");
        for (const ConversionRow& row : ConversionRows()) {
            if (row.Way == way) {
                text += NamedHelpLines(row.Name, row.Help, 12);
            }
        }
    }
    return text;
}

// The options named in `args` (up to "--").
std::vector<std::string> GivenOptions(const std::vector<std::string>& args) {
    // Goes over the arguments a second time because the settings hold only values: an option that
    // sets what is already the default leaves no trace there, yet CheckScopes must still see it.
    std::vector<std::string> names;
    for (const std::string& arg : args) {
        if (arg == "--") {
            // Words after "--" are operands, so a file named "--header" does not count as an
            // option.
            break;
        }
        if (const Word word = ClassifyWord(arg); word.IsOption) {
            names.push_back(word.Name);
        }
    }
    return names;
}

// Empty when every option given fits the kind of call (the options that apply are in its row
// of the conversions table); else the error.
std::string CheckScopes(const std::vector<std::string>& given,
                        const FileConversionRequest& request) {
    // Needs the direction and format as they stand after all options are read. The pair picks one
    // row, and that row says which options apply.
    const ConversionRow* conversion = FindConversion(request.Direction, request.Format);
    if (conversion == nullptr) {
        // The format is the other direction's.
        for (const ConversionRow& row : ConversionRows()) {
            // Searched by format alone. As the wanted direction has no such row, any row found
            // belongs to the other direction, and the message can say which call the format is
            // for.
            if (row.Format == request.Format) {
                return "výstup " + std::string(row.Name) +
                       (row.Way == Direction::Inverse
                            ? " je jen pro převod zpět (--inverse)"
                            : " je jen pro převod do S-JTSK (bez --inverse)");
            }
        }
        return "neznámý formát výstupu";
    }
    for (const std::string& name : given) {
        // The scope table names options without dashes and points to a flag in the conversion row.
        // An option missing from this table is accepted in every kind of call, so a new option
        // with limits needs a row there.
        for (const OptionScopeRow& scope : kOptionScopes) {
            if (name == "--" + std::string(scope.Name) && !(conversion->*scope.Applies)) {
                return "volbu " + name + " nelze použít s " + std::string(conversion->CallName);
            }
        }
    }
    return "";
}

// The command's dialogs on a terminal: messages to standard error, and the question about an
// existing output answered by --force.
class ConsoleHost : public FileCommandHost {
  public:
    // Keeps references to the stream and the name, so both must outlive the host. RunFileMode
    // ensures this by holding the FileCall in a local variable until the conversion returns.
    ConsoleHost(std::ostream& err, const std::string& outputName, bool force)
        : err_(err), outputName_(outputName), force_(force) {}

    // Nobody is asked: the question's own texts are ignored and the answer is the --force setting.
    // A refusal prints its reason here, with the option that would allow the overwrite.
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

// QUELBEX_THREADS, a whole number from 1 to 256, or else the processor's thread count.
unsigned ThreadsToUse() {
    // The whole text must be a number. "8x" stops before the end, "-1", " 4" and an empty text do
    // not parse, and "0" or "257" are out of range. Each of these falls through to the processor's
    // count without a message.
    if (const char* text = std::getenv("QUELBEX_THREADS"); text != nullptr) {
        unsigned threads = 0;
        const char* end = text + std::strlen(text);
        const auto [stop, error] = std::from_chars(text, end, threads);
        if (error == std::errc() && stop == end && threads >= 1 && threads <= 256) {
            return threads;
        }
    }
    // hardware_concurrency may return 0 when the count is unknown, and at least one thread is
    // needed.
    return std::max(std::thread::hardware_concurrency(), 1u);
}

// "planar,wgs": the groups named, and only they, from `groups`; "none" alone for no group.
template <class Groups>
std::string ApplyColumns(OutputOptions& options, const Groups& groups, std::string_view list) {
    // Works on a copy, so a wrong name further along the list leaves the caller's options as they
    // were.
    OutputOptions chosen = options;
    // A list replaces the defaults instead of adding to them. Flags are cleared only for the
    // groups in the table passed in; those of the other direction keep their values.
    for (const auto& group : groups) {
        chosen.*group.Chosen = false;
    }
    if (list != kNoColumns) {
        // For "planar,wgs" the first comma is at 6: "planar" is looked up, 7 characters are
        // dropped and "wgs" remains. It has no comma, so substr takes all of it and the loop ends.
        // A trailing comma leaves an empty name to look up, and a repeated name just sets its flag
        // again.
        for (std::string_view rest = list;;) {
            const std::size_t comma = rest.find(',');
            const auto* group = FindByName(groups, rest.substr(0, comma));
            if (group == nullptr) {
                return "chybný seznam sloupců " + std::string(list);
            }
            chosen.*group->Chosen = true;
            if (comma == std::string_view::npos) {
                break;
            }
            rest.remove_prefix(comma + 1);
        }
    }
    options = chosen;
    return "";
}

// One help line per group of a table, the name padded to a column.
template <class Groups>
std::string GroupLines(const Groups& groups) {
    std::string text;
    for (const auto& group : groups) {
        text.append("\n").append(group.Name);
        // Names may have at most 12 characters: the difference is unsigned, so a longer one would
        // wrap to a huge count and append would throw. "planar" gets 6 blanks.
        text.append(12 - group.Name.size(), ' ');
        text += group.Help;
    }
    return text;
}

// One help line per layout of the way back.
std::string InverseLayoutLines() {
    std::string text;
    for (const InverseLayoutRow& layout : InverseLayouts()) {
        text.append("\n").append(layout.Name).append(": ").append(layout.Fields);
        // The origin is optional and goes on an indented line of its own.
        if (!layout.Origin.empty()) {
            text.append("\n  (").append(layout.Origin).append(")");
        }
    }
    return text;
}

// The way back's layouts that the forward table does not name as well, "|"-separated.
std::string LayoutsOnlyBack() {
    // Completes the value list of --layout, where the forward names already stand, so that a
    // layout known in both directions is listed once. MakeOptions puts a "|" in front in any case
    // and so counts on at least one name here.
    std::string names;
    for (const InverseLayoutRow& layout : InverseLayouts()) {
        if (FindLayout(layout.Name) == nullptr) {
            names += (names.empty() ? "" : "|") + std::string(layout.Name);
        }
    }
    return names;
}

// The layout called `name` in the table of the request's direction.
std::string ApplyLayout(FileConversionRequest& request, std::string_view name) {
    // The same name may stand in both tables with values of different types, so the direction
    // decides which table is read and which field of the request is set. It must therefore be
    // final by now. An empty result means success.
    if (request.Direction == Direction::Forward) {
        const LayoutRow* layout = nullptr;
        // The pointer stays null when the name is unknown. The request is then unchanged and the
        // error text goes back to the caller.
        std::string error = LayoutByName(name, layout);
        if (layout != nullptr) {
            request.Layout = layout->Value;
        }
        return error;
    }
    const InverseLayoutRow* layout = FindInverseLayout(name);
    if (layout == nullptr) {
        return "neznámý formát vstupu " + std::string(name) + " pro --inverse";
    }
    request.InverseLayout = layout->Value;
    return "";
}

// Every word --columns takes, in either direction, once each.
std::vector<std::string> ColumnWords() {
    // The direction is not known when these words are offered, so both tables are merged.
    // ApplyColumns later accepts only the groups of the actual direction.
    std::vector<std::string> words;
    const auto add = [&](std::string_view name) {
        if (std::find(words.begin(), words.end(), name) == words.end()) {
            words.emplace_back(name);
        }
    };
    for (const auto& group : ColumnGroups()) {
        add(group.Name);
    }
    for (const auto& group : InverseColumnGroups()) {
        add(group.Name);
    }
    add(kNoColumns);
    return words;
}

std::vector<Option<FileSettings>> MakeOptions() {
    // The help calls the first row of each table the default. For the forward layout ReadFileCall
    // sets that very row, but the default inverse layout comes from the request's own initial
    // value, so reordering that table needs a matching change there.
    std::string layoutHelp = "formát vstupu (výchozí " + std::string(Layouts()[0].Name) +
                             "):" + LayoutLines() + "\ns --inverse (výchozí " +
                             std::string(InverseLayouts()[0].Name) + "):" + InverseLayoutLines();
    // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) on "literal" + string.
    std::string columnsHelp = "skupiny sloupců oddělené čárkou (výchozí ";
    // The first group is likewise named as the default, while the flags that really apply are the
    // initial values in OutputOptions. Keep the two in step.
    columnsHelp.append(ColumnGroups()[0].Name)
        .append("):")
        .append(GroupLines(ColumnGroups()))
        .append("\nnone        žádná skupina, jen id a zbytek řádku\ns --inverse (výchozí ")
        .append(InverseColumnGroups()[0].Name)
        .append("):")
        .append(GroupLines(InverseColumnGroups()))
        .append("\nnone        žádná skupina");

    // Each entry pairs the texts with a handler that stores the value and returns an empty text,
    // or returns an error. An empty second text means the option takes no value, and its handler
    // ignores the argument. Handlers must not depend on each other, as the options come in any
    // order.
    return {
        {{"--layout", JoinNames(Layouts(), "|") + "|" + LayoutsOnlyBack(), layoutHelp},
         [](FileSettings& s, std::string_view value) -> std::string {
             s.Layout = std::string(value);
             return "";
         }},
        {{"--method", JoinNames(kMethods, "|"), MethodHelp()},
         [](FileSettings& s, std::string_view value) {
             return MethodByName(value, s.Request.Method);
         }},
        {{"--columns", "SEZNAM", columnsHelp, ColumnWords()},
         [](FileSettings& s, std::string_view value) -> std::string {
             // The text is only stored. The fourth field above gives the words of the list, since
             // "SEZNAM" is just a placeholder for the help.
             s.Columns = std::string(value);
             return "";
         }},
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
        {{"--inverse", "",
          "převod zpět z S-JTSK do WGS84: VSTUP má řádky\n„id, A, B[, další sloupce]“ se "
          "souřadnicemi S-JTSK\nv kterémkoli zápisu"},
         [](FileSettings& s, std::string_view) -> std::string {
             s.Request.Direction = Direction::Inverse;
             return "";
         }},
        {{"--output-format", OutputFormatNames(), OutputFormatHelp()},
         [](FileSettings& s, std::string_view value) -> std::string {
             // A name may have a row per direction, and the first one found is enough because only
             // its Format is used. Rows that share a name must therefore share the format. Whether
             // the format fits the direction is left to CheckScopes.
             const ConversionRow* format = FindByName(ConversionRows(), value);
             if (format == nullptr) {
                 return "neznámý formát výstupu " + std::string(value);
             }
             s.Request.Format = format->Format;
             return "";
         }},
        {{"--force", "",
          "přepíše existující VÝSTUP; bez ní je to chyba\na soubor zůstane beze změny"},
         [](FileSettings& s, std::string_view) -> std::string {
             s.Force = true;
             return "";
         }},
        {{"--heights", "",
          "s --method cuzk: první sloupec za souřadnicemi\nje výška v metrech, elipsoidická h "
          "v ETRS89\n(s --inverse normální H v Bpv); skupina\nsloupců height zapíše výšku "
          "druhé soustavy\n(výchozí planar,height, s --inverse wgs,height)"},
         [](FileSettings& s, std::string_view) -> std::string {
             // Only noted here. Whether the method and layout allow heights is checked in
             // ReadFileCall, so --method may come after this option.
             s.Request.Heights = true;
             return "";
         }},
    };
}

// Built on the first call and kept until the program ends, so the pointers handed out by
// FileModeOptions stay valid.
const std::vector<Option<FileSettings>>& FileOptions() {
    static const std::vector<Option<FileSettings>> options = MakeOptions();
    return options;
}

}  // namespace

std::string FileModeSynopsis() {
    return "  quelbex-convert file [volby] VSTUP VÝSTUP\n"
           "  quelbex-convert file --inverse [volby] VSTUP VÝSTUP\n";
}

std::vector<const OptionText*> FileModeOptions() {
    return Texts(std::span(FileOptions()));
}

// Only the list of options is generated. The text around it is written by hand and must follow the
// code: the exit statuses of FileModeStatus, the meaning of "-" and the thread variable read by
// ThreadsToUse.
std::string FileModeHelp() {
    return "  quelbex-convert file [volby] VSTUP VÝSTUP\n"
           "      převede soubor bodů WGS84 do S-JTSK\n"
           "  quelbex-convert file --inverse [volby] VSTUP VÝSTUP\n"
           "      převede soubor bodů S-JTSK zpět do WGS84\n"
           "      VSTUP \"-\" čte standardní vstup, VÝSTUP \"-\" píše na standardní výstup\n"
           "\n"
           "Volby režimu file:\n" +
           OptionsHelp(FileModeOptions()) +
           "\n"
           "  Délka a šířka jsou ve stupních s desetinnou tečkou (csv připouští i čárku).\n"
           "  Výstup má sloupce id, zvolené skupiny a zbytek vstupního řádku; čísla se\n"
           "  šesti desetinnými místy, každý řádek končí CR LF. Prázdné řádky se přeskočí;\n"
           "  řádky (u gpx body) s chybným formátem se nepřevedou a jejich čísla se vypíšou\n"
           "  na standardní chybový výstup; s --method cuzk stejně tak body mimo oblast\n"
           "  opravné tabulky ČÚZK. U formátů gpx a csv se id (u gpx i zbytek),\n"
           "  které obsahuje oddělovač, uvozovku nebo konec řádku, zapíše do uvozovek\n"
           "  a uvozovky v něm se zdvojí, jak to čtou tabulkové procesory. S volbou\n"
           "  --header dá csv do hlavičky názvy ze svého řádku s názvy sloupců.\n"
           "  Návratový kód: 0 vše převedeno, 1 některé řádky nebyly převedeny,\n"
           "  2 chybné volání, soubor nelze otevřít či zapsat, nebo vstup není\n"
           "  ve zvoleném formátu (např. poškozený soubor GPX).\n"
           "\n"
           "  S --inverse jsou A a B souřadnice S-JTSK v metrech v kterémkoli zápisu\n"
           "  (X Y, Y X, -Y -X, -X -Y; rozhoduje se po řádcích): větší z obou čísel je X,\n"
           "  obě záporná znamenají záporný zápis, různá znaménka nebo dvojice mimo\n"
           "  oblast S-JTSK jsou chybným řádkem. Stupně mají devět desetinných míst,\n"
           "  metry tři; výchozí výstup (id, délka, šířka WGS84, zbytek) lze znovu\n"
           "  převést bez --inverse. Body WGS84 leží ve výšce 0 nad elipsoidem.\n"
           "  S --output-format gpx je výstupem soubor GPX 1.1 s body (wpt): šířka a délka\n"
           "  s devíti desetinnými místy, název (name) je id, popis (desc) zbytek řádku.\n"
           "  S --layout points čte --inverse seznam souřadnic „číslo bodu Y X [Z] [kód]“\n"
           "  (mezery nebo tabulátory, desetinná tečka nebo čárka); převod do S-JTSK\n"
           "  s --output-format points takový seznam zapíše a ten se tak přečte zpět.\n"
           "\n"
           "  S --heights (jen --method cuzk) je první sloupec za souřadnicemi výška:\n"
           "  elipsoidická h v ETRS89, s --inverse normální H v Bpv (kvazigeoid CR-2005\n"
           "  © ČÚZK, CC BY 4.0); řádek bez ní je chybným řádkem. Skupina height zapíše\n"
           "  výšku druhé soustavy se třemi desetinnými místy, výstup gpx H jako ele,\n"
           "  výstup points H jako Z za Y X se dvěma desetinnými místy.\n"
           "  Vstup gpx výšky nepřevádí: jeho ele není obecně elipsoidická výška.\n"
           "\n"
           "  Dlouhý soubor (ne rouru) převádí tolik vláken, kolik jich má procesor;\n"
           "  s proměnnou prostředí QUELBEX_THREADS=N jich je N (1: jedno). Výstup je\n"
           "  týž bajt po bajtu.\n"
           "\n"
           "Příklad: soubor body.txt se dvěma řádky\n"
           "  1, 14.567, 50.345\n"
           "  2, 14.875980, 50.54\n"
           "převede příkaz\n"
           "  quelbex-convert file body.txt vysledek.csv\n"
           "a soubor jtsk.txt s řádkem\n"
           "  1, -738666.782, -1001120.168\n"
           "příkaz\n"
           "  quelbex-convert file --inverse jtsk.txt wgs84.txt\n";
}

// Yields either a call ready to run or the exit status with which the program should end; in the
// second case any message has already been written. Nothing is opened here, so a wrong call fails
// before any file is touched.
std::variant<FileCall, int> ReadFileCall(const std::vector<std::string>& args, std::ostream& out,
                                         std::ostream& err) {
    FileSettings settings;
    // Makes the first row the default, as the help says. A --layout option replaces it below.
    settings.Request.Layout = Layouts()[0].Value;
    const ParsedCall call = ParseArguments(std::span(FileOptions()), args, settings);
    if (const std::optional<int> status = EndsBeforeWork(call, kFileMode, out, err)) {
        return *status;
    }
    if (call.Operands.size() != 2) {
        return WrongCall(err, kFileMode, "je třeba zadat VSTUP a VÝSTUP");
    }
    // A reference, so the steps below change the settings that are returned at the end.
    FileConversionRequest& request = settings.Request;
    // Comes before the values are applied, so an option that does not belong to this kind of call
    // is reported as such and not as a bad value.
    if (const std::string error = CheckScopes(GivenOptions(args), request); !error.empty()) {
        return WrongCall(err, kFileMode, error);
    }
    if (settings.Layout) {
        if (const std::string error = ApplyLayout(request, *settings.Layout); !error.empty()) {
            return WrongCall(err, kFileMode, error);
        }
    }
    if (request.Heights) {
        // Must follow ApplyLayout, since the check looks at the layout finally chosen. On the way
        // back there is no forward layout and null is passed.
        const LayoutRow* layout =
            request.Direction == Direction::Forward ? FindLayout(request.Layout) : nullptr;
        if (const std::string_view error = HeightsError(request.Method, layout); !error.empty()) {
            return WrongCall(err, kFileMode, error);
        }
        // Heights in, the other system's height out, unless the columns are chosen.
        request.Options.HeightColumn = true;
        // Both flags are set without asking for the direction. This has to precede --columns,
        // which may drop the height again: with "--heights --columns planar" the heights are read
        // but not written.
        request.Options.InverseHeightColumn = true;
    }
    if (settings.Columns) {
        // The visitor passes the table of the given direction. The lambda is generic and
        // ApplyColumns a template, so the two tables may have different types.
        const std::string error = VisitColumnGroups(request.Direction, [&](const auto& groups) {
            return ApplyColumns(request.Options, groups, *settings.Columns);
        });
        if (!error.empty()) {
            return WrongCall(err, kFileMode, error);
        }
    }
    // Tested after the columns, because without --heights only a --columns list can have set these
    // flags. Both must be false by default, or every call without --heights would be rejected
    // here.
    if (!request.Heights && (request.Options.HeightColumn || request.Options.InverseHeightColumn)) {
        return WrongCall(err, kFileMode, "skupinu sloupců height lze zvolit jen s --heights");
    }
    request.InputName = call.Operands[0];
    request.OutputName = call.Operands[1];
    return FileCall{request, settings.Force};
}

// Scripts rely on these values, and the help text lists them. Any outcome not named here counts as
// a failure, so a new kind of partial success needs its own case.
int FileModeStatus(FileConversionOutcome outcome) {
    switch (outcome) {
        case FileConversionOutcome::Converted:
            return 0;
        case FileConversionOutcome::LinesSkipped:
            return 1;
        default:
            return 2;
    }
}

// Neither stream for data is used for the conversion itself: `out` serves only ReadFileCall, and
// "-" is left to RunFileConversion through the setting below.
int RunFileMode(const std::vector<std::string>& args, std::istream&, std::ostream& out,
                std::ostream& err) {
    std::variant<FileCall, int> read = ReadFileCall(args, out, err);
    if (const int* status = std::get_if<int>(&read)) {
        return *status;
    }
    // Refers into `read`, as does the name kept by the host, so `read` must not be reassigned
    // before the conversion has finished.
    const FileCall& call = std::get<FileCall>(read);
    ConsoleHost host(err, call.Request.OutputName, call.Force);
    PointConversion record;
    FileCommandSettings command;
    // Lines need not reach the file one by one here, which spares a flush for each line of a long
    // file.
    command.FlushEveryLine = false;
    command.DashMeansStandardStreams = true;
    command.Threads = ThreadsToUse();
    return FileModeStatus(RunFileConversion(call.Request, record, host, command));
}

}  // namespace quelbex
