/*
 * Converts S-JTSK pairs back to WGS84 and prints named values for one pair, or a row of columns
 * for each converted line of a stream. RunInverseMode fills an InverseSettings from the options,
 * settles help and wrong calls, then hands "-" to ConvertStream or reads the operands as a single
 * pair. Both ways meet in Convert, which turns a refusal by the method into nullopt. A height,
 * when given, goes along with the pair and selects the field table that includes HeightEtrs.
 */
#include "cli/inverse_mode.h"

#include <algorithm>
#include <cmath>
#include <istream>
#include <optional>
#include <ostream>
#include <string_view>

#include "cli/heights.h"
#include "cli/lat_lon_line.h"
#include "cli/mode.h"
#include "cli/options.h"
#include "cli/value_lines.h"
#include "fileconv/methods.h"
#include "fileconv/readers/line_records.h"
#include "fileconv/readers/text_input.h"
#include "transform/conversion_method.h"
#include "transform/inverse_conversion.h"
#include "transform/result_fields.h"
#include "transform/sjtsk_notation.h"

namespace quelbex {

namespace {

constexpr std::string_view kInverseMode = "inverse";
constexpr std::string_view kPairForm = "A B";
constexpr std::string_view kPairHeightForm = "A B VÝŠKA";

struct InverseSettings {
    ConversionMethod Method = ConversionMethod::Published;
    bool Heights = false;  // "A B H" lines
};

// A setter returns an error text, empty when the value was taken. The table is static because
// InverseModeOptions returns pointers drawn from it, which have to outlive the call.
const std::vector<Option<InverseSettings>>& InverseOptions() {
    static const std::vector<Option<InverseSettings>> options = {
        {{"--method", JoinNames(kMethods, "|"), MethodHelp()},
         [](InverseSettings& s, std::string_view value) { return MethodByName(value, s.Method); }},
        {{"--heights", "",
          "s --method cuzk: dvojice „" + std::string(kPairHeightForm) +
              "“ s normální výškou H\nv Bpv (metry); vypíše se i elipsoidická\nvýška HeightEtrs"},
         [](InverseSettings& s, std::string_view) -> std::string {
             s.Heights = true;
             return "";
         }},
    };
    return options;
}

// Nothing for a pair the method refuses (outside the ČÚZK table).
std::optional<InverseConversion> Convert(ConversionMethod method, double x, double y,
                                         std::optional<double> height = std::nullopt) {
    InverseConversion c;
    // With any other outcome c may be incomplete, so it is dropped.
    if (ConvertInverseWith(method, c, x, y, height) != MethodOutcome::Converted) {
        return std::nullopt;
    }
    return c;
}

// A line is skipped in two cases: convert reports a pair that the method refuses, report a line
// that holds no usable pair. PrintValueLines supplies the exit status.
int ConvertStream(const InverseSettings& settings, std::istream& in, std::ostream& out,
                  std::ostream& err) {
    TextInput lines(in);
    // The parser is chosen once for the whole stream, so with --heights a line of only two numbers
    // is refused, not converted without its height.
    SjtskLineRecords records(lines,
                             settings.Heights ? ParseSjtskPairHeightLine : ParseSjtskPairLine);
    const std::string_view form = settings.Heights ? kPairHeightForm : kPairForm;
    const auto convert = [&](const SjtskRecord& record) {
        std::optional<InverseConversion> c =
            Convert(settings.Method, record.X, record.Y, record.Height);
        if (!c) {
            err << "quelbex-convert inverse: řádek " << record.Line << ": " << kOutsideTableMessage
                << ", vynechán\n";
        }
        return c;
    };
    const auto report = [&](const SjtskRecord& record) {
        err << "quelbex-convert inverse: řádek " << record.Line;
        // An Error other than None means that two numbers were read but make no valid pair, for
        // example because their signs differ; otherwise the line did not have the expected form.
        if (record.Error != SjtskPairError::None) {
            err << ": " << SjtskPairErrorText(record.Error);
        } else {
            err << " není dvojice souřadnic S-JTSK „" << form << "“";
            // The text is read a second time just to fetch the notation reader's reason. With
            // heights this is left out, because those lines are not tried as a notation.
            if (!settings.Heights) {
                if (const std::string why = ReadSjtskNotation(record.Rest).Error; !why.empty()) {
                    err << " (" << why << ")";
                }
            }
        }
        err << ", vynechán: " << record.Rest << '\n';
    };
    if (settings.Heights) {
        return PrintValueLines(records, kInverseResultFieldsWithHeight, convert, report,
                               kInverseMode, out, err);
    }
    return PrintValueLines(records, kInverseResultFields, convert, report, kInverseMode, out, err);
}

}  // namespace

std::string InverseModeSynopsis() {
    return "  quelbex-convert inverse A B [VÝŠKA]\n"
           "  quelbex-convert inverse -\n";
}

std::vector<const OptionText*> InverseModeOptions() {
    return Texts(std::span(InverseOptions()));
}

// The option list has to stand here exactly as OptionsHelp(InverseModeOptions()) gives it:
// ManualPage searches for that text, puts its own list in its place and throws when it is not
// found. Blank lines and indents matter too, since they decide the page's paragraphs.
std::string InverseModeHelp() {
    return "  quelbex-convert inverse A B [VÝŠKA]\n"
           "      jedna dvojice souřadnic S-JTSK v metrech v kterémkoli zápisu: X Y, Y X,\n"
           "      -Y -X nebo -X -Y, i jako jedno slovo, s desetinnou čárkou, tisíci\n"
           "      oddělenými mezerou nebo s označením (\"Y: 738666,78, X: 1001120,17\");\n"
           "      vypíše dvanáct řádků \"název<TAB>hodnota\"; z voleb platí jen --method.\n"
           "      VÝŠKA (jen s --method cuzk) je normální výška H v Bpv v metrech;\n"
           "      třináctý řádek je pak HeightEtrs, elipsoidická výška h v ETRS89\n"
           "      (kvazigeoid CR-2005)\n"
           "  quelbex-convert inverse - [volby]\n"
           "      dvojice \"A B\" (nebo v kterémkoli zápisu výše) po řádcích ze standardního\n"
           "      vstupu; na každou dvojici jeden řádek dvanácti hodnot oddělených\n"
           "      tabulátorem\n"
           "\n"
           "Volby režimu inverse:\n" +
           OptionsHelp(InverseModeOptions()) +
           "\n"
           "  Větší z obou čísel je X, obě záporná znamenají záporný zápis; různá\n"
           "  znaménka nebo dvojice mimo oblast S-JTSK jsou chybou.\n"
           "  Hodnoty v tomto pořadí:\n  " +
           FieldNames(kInverseResultFields) +
           "\n"
           "  KrovakX a KrovakY jsou X a Y, jak byly pochopeny (kladné); LatBessel,\n"
           "  LonBessel, LatWgs a LonWgs ve stupních, ostatní v metrech. Bod WGS84\n"
           "  leží ve výšce 0 nad elipsoidem. S --method cuzk jsou LatBessel až BesselZ\n"
           "  hodnoty S-JTSK/05, WgsX až LonWgs bod ETRS89; dvojice mimo oblast opravné\n"
           "  tabulky se nepřevede (chyba na standardním chybovém výstupu).\n";
}

int RunInverseMode(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                   std::ostream& err) {
    InverseSettings settings;
    const ParsedCall call = ParseArguments(std::span(InverseOptions()), args, settings);
    if (const std::optional<int> status = EndsBeforeWork(call, kInverseMode, out, err)) {
        return *status;
    }
    // Three plain numbers mean a height even without --heights: 738666.78 1001120.17 250 ends in
    // one, while the single word "738666,78 1001120,17" does not.
    const bool heightGiven = EndsInHeight(call.Operands, settings.Heights);
    if (heightGiven) {
        // Checked before the "-" branch, so that --heights with the published method fails before
        // any input is read. The layout is nullptr because this mode has its own line form.
        if (const std::string_view error = HeightsError(settings.Method, nullptr); !error.empty()) {
            return WrongCall(err, kInverseMode, error);
        }
    }
    if (call.Operands.size() == 1 && call.Operands[0] == "-") {
        return ConvertStream(settings, in, out, err);
    }
    if (call.Operands.empty()) {
        return WrongCall(err, kInverseMode,
                         "čekám dvojici souřadnic S-JTSK, nebo „-“ pro standardní vstup");
    }
    // Two plain numbers are a pair without a height, so --heights 738666.78 1001120.17 is refused,
    // but a pair written as one word and followed by 250 passes. This also leaves at least two
    // operands for TakeHeight, which takes the last word without checking that there is one.
    if (settings.Heights && LacksHeight(call.Operands)) {
        return WrongCall(err, kInverseMode, "s --heights čekám za dvojicí souřadnic i výšku");
    }
    std::vector<std::string> pairWords = call.Operands;
    std::optional<double> height;
    // TakeHeight shortens pairWords, so that the pair alone remains. When no height was given it
    // is not called, and height stays nullopt.
    if (heightGiven && !(height = TakeHeight(pairWords))) {
        return WrongCall(err, kInverseMode, kHeightNotANumber);
    }
    const SjtskReading reading = ReadPairOperands(pairWords);
    if (!reading.Error.empty()) {
        return WrongCall(err, kInverseMode, reading.Error);
    }
    const std::optional<InverseConversion> c =
        Convert(settings.Method, reading.Pair.X, reading.Pair.Y, height);
    // A refused pair ends the call with 2, where the stream skips the line and goes on.
    if (!c) {
        err << "quelbex-convert inverse: " << kOutsideTableMessage << '\n';
        return 2;
    }
    out << (height ? NamedValues(*c, kInverseResultFieldsWithHeight)
                   : NamedValues(*c, kInverseResultFields));
    return 0;
}

}  // namespace quelbex
