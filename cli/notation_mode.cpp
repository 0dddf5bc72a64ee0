/*
 * Reads one point from the words of the command line and prints it in several notations, one
 * tab-separated line each. RunNotationMode parses the words and lets EndsBeforeWork finish a wrong
 * call or --help. It then tries the WGS84 reader and, only when that refuses, the S-JTSK reader;
 * when both refuse, MeantAsSjtsk picks whose message is shown. The synopsis, options and help
 * functions only build texts and read no input.
 */
#include "cli/notation_mode.h"

#include <ostream>
#include <string_view>

#include "cli/lat_lon_line.h"
#include "cli/mode.h"
#include "cli/options.h"
#include "transform/notation_forms.h"
#include "transform/point_notation.h"

namespace quelbex {

namespace {

// WrongCall picks the usage it prints by this word, so it has to equal the Name in the mode's row.
constexpr std::string_view kNotationMode = "notation";

// ParseArguments is a template over a settings type, so the mode needs one even though it has
// nothing to set.
struct NotationSettings {};

// The table is empty, so the parser refuses every option word except --help. It is static because
// Texts hands out pointers to the rows, which must outlive the call.
const std::vector<Option<NotationSettings>>& NotationOptions() {
    static const std::vector<Option<NotationSettings>> options;
    return options;
}

// Which system a refused text was meant in, for its message: S-JTSK where a number has more
// whole digits than any angle or a coordinate is labelled X or Y, unless it is a grid
// reference.
bool MeantAsSjtsk(std::string_view text) {
    // Grid references and labelled ETRS89 texts are ruled out first, because they hold long
    // numbers as well: the 449123 in "33U 449123 5591234" would otherwise count as S-JTSK.
    if (LooksLikeGridReference(text) || LooksLikeEtrs89Form(text)) {
        return false;
    }
    std::size_t digits = 0;
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            if (++digits >= 4) {
                return true;
            }
        } else {
            digits = 0;
        }
        if (c == 'X' || c == 'x' || c == 'Y' || c == 'y') {
            return true;
        }
    }
    return false;
}

void Print(std::ostream& out, const std::vector<NotationForm>& forms) {
    for (const NotationForm& form : forms) {
        out << form.Name << '\t' << form.Text << '\n';
    }
}

}  // namespace

std::string NotationModeSynopsis() {
    return "  quelbex-convert notation TEXT\n";
}

std::vector<const OptionText*> NotationModeOptions() {
    return Texts(std::span(NotationOptions()));
}

std::string NotationModeHelp() {
    // With no rows in the table, OptionsHelp still adds the line for --help, so the section under
    // the heading is not left blank.
    return "  quelbex-convert notation TEXT\n"
           "      vypíše bod, který TEXT znamená, v každém běžném zápisu, po řádcích\n"
           "      \"název<TAB>text\"; slova TEXTu se spojí mezerou\n"
           "\n"
           "Volby režimu notation:\n" +
           OptionsHelp(NotationModeOptions()) +
           "\n"
           "  WGS84 (Degrees, Geocaching, DegreesMinutesSeconds):\n"
           "    stupně: 50.465671925, 14.3986261361111 nebo 50,465671925 14,3986261361111\n"
           "    stupně a minuty: N 50° 27.940 E 014° 23.918, N50 27.9403 E14 23.9176\n"
           "    stupně, minuty, vteřiny: 50°27'56.419\"N 14°23'55.054\"E,\n"
           "      50°27′56,419″ s. š., 14°23′55,054″ v. d.\n"
           "    Značky ° º ˚ d, ′ ' ’ ´ m, ″ \" '' ” s; světové strany N S E W před číslem\n"
           "    nebo za ním, s. š., j. š., v. d., z. d. za ním, nebo minus pro jih a západ;\n"
           "    bez nich je první šířka. Souřadnice odděluje čárka, středník, lomítko\n"
           "    nebo mezera; desetinná čárka platí, když text nemá desetinnou tečku.\n"
           "  UTM a MGRS na WGS84 (UTM, MGRS; jen mezi 80° j. š. a 84° s. š.):\n"
           "    33U 449123 5591234, 33U 449123,4 5591234,5, 33N 449123 5591234 (N či S\n"
           "    pro polokouli), UTM 33U E 449123 N 5591234, 33UVR4912391234,\n"
           "    33U VR 49123 91234 (2 až 10 číslic; odkaz MGRS znamená střed čtverce).\n"
           "    UTM se vypíše na milimetry, MGRS na metry useknuté, ne zaokrouhlené.\n"
           "  ETRS89 a S-JTSK/05 (S-JTSK/05, ETRS89-XYZ, ETRS89-TM33, ETRS89-TM34,\n"
           "    ETRS89-LAEA, ETRS89-LCC), vždy s názvem: S-JTSK/05 X05 Y05 (jižní a západní\n"
           "    s konstantami 5 000 000 m), ETRS89-XYZ X Y Z, ostatní sever východ, v metrech,\n"
           "    s desetinnou tečkou (ETRS89-TM33 5590581.078 457319.166). S-JTSK/05 se\n"
           "    vypíše pro Česko a Slovensko, mřížky pro Evropu, XYZ s výškou 0.\n"
           "  S-JTSK (XY, YX, EPSG5514, MinusXMinusY): X Y, Y X, -Y -X nebo -X -Y,\n"
           "    i s tisíci oddělenými mezerou (-738 666.78 -1 001 120.17) a s označením\n"
           "    (Y: 738666,78, X: 1001120,17); větší číslo je X.\n"
           "  Odmítne se vše, co nejde přečíst bez hádání: minuty či vteřiny 60 a více,\n"
           "  šířka nad 90° či délka nad 180°, dvě šířky či dvě délky, znaménko spolu se\n"
           "  světovou stranou, desetinné stupně či minuty, za nimiž je další číslo,\n"
           "  nejasná desetinná čárka, neznámý znak, jiný počet čísel než dvojice;\n"
           "  zóna či pásmo, které neexistuje, pásmo neodpovídající severní souřadnici,\n"
           "  východní souřadnice mimo zónu, písmena čtverce mimo schéma, skupiny\n"
           "  číslic MGRS různé délky.\n";
}

int RunNotationMode(const std::vector<std::string>& args, std::istream&, std::ostream& out,
                    std::ostream& err) {
    NotationSettings settings;
    const ParsedCall call = ParseArguments(std::span(NotationOptions()), args, settings);
    if (const std::optional<int> status = EndsBeforeWork(call, kNotationMode, out, err)) {
        return *status;
    }
    if (call.Operands.empty()) {
        return WrongCall(err, kNotationMode, "čekám text s bodem");
    }
    // The joined text serves only the error message; both readers get the separate operands. The
    // first word gets no space before it.
    std::string text;
    for (const std::string& word : call.Operands) {
        text += (text.empty() ? "" : " ") + word;
    }
    // An empty Error means the text was read, and only then are Latitude and Longitude used.
    const WgsReading wgs = ReadPointOperands(call.Operands);
    if (wgs.Error.empty()) {
        Print(out, WgsForms(wgs.Latitude, wgs.Longitude));
        Print(out, GridForms(wgs.Latitude, wgs.Longitude));
        Print(out, Etrs89Forms(wgs.Latitude, wgs.Longitude));
        // Flushing brings out a write error that buffering would hide, so a failed output gives 2
        // instead of 0.
        return out.flush() ? 0 : 2;
    }
    // A pair read here is printed in the S-JTSK notations only; it is not converted to WGS84.
    const SjtskReading sjtsk = ReadPairOperands(call.Operands);
    if (sjtsk.Error.empty()) {
        Print(out, SjtskForms(sjtsk.Pair.X, sjtsk.Pair.Y));
        return out.flush() ? 0 : 2;
    }
    // Each reader has its own reason for refusing, and only the fitting one helps the user. If
    // both refuse "1001120.17", MeantAsSjtsk returns true at the fourth digit and the S-JTSK
    // reason is printed.
    return WrongCall(err, kNotationMode,
                     "„" + text + "“: " + (MeantAsSjtsk(text) ? sjtsk.Error : wgs.Error));
}

}  // namespace quelbex
