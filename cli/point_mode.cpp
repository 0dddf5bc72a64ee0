#include "cli/point_mode.h"

#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <string_view>

#include "cli/lat_lon_line.h"
#include "cli/mode.h"
#include "cli/options.h"
#include "cli/value_lines.h"
#include "fileconv/layouts.h"
#include "fileconv/line_records.h"
#include "fileconv/methods.h"
#include "fileconv/name_table.h"
#include "fileconv/text_input.h"
#include "transform/angle.h"
#include "transform/conversion_method.h"
#include "transform/coordinate_check.h"
#include "transform/point_conversion.h"
#include "transform/result_fields.h"

namespace quelbex {

namespace {

constexpr std::string_view kPointMode = "point";
constexpr std::string_view kLatLonForm = "ŠÍŘKA DÉLKA";

struct PointSettings {
    const LayoutRow* Layout = nullptr;  // nullptr: the point mode's own "LAT LON" lines
    ConversionMethod Method = ConversionMethod::Published;
};

std::vector<Option<PointSettings>> MakeOptions() {
    const std::string layoutHelp = "standardní vstup ve formátu vstupu režimu file místo\n„" +
                                   std::string(kLatLonForm) + "“:" + LayoutLines();
    return {
        {{"--layout", JoinNames(Layouts(), "|"), layoutHelp},
         [](PointSettings& s, std::string_view value) { return LayoutByName(value, s.Layout); }},
        {{"--method", JoinNames(kMethods, "|"), MethodHelp()},
         [](PointSettings& s, std::string_view value) { return MethodByName(value, s.Method); }},
    };
}

const std::vector<Option<PointSettings>>& PointOptions() {
    static const std::vector<Option<PointSettings>> options = MakeOptions();
    return options;
}

int ConvertStream(const PointSettings& settings, std::istream& in, std::ostream& out,
                  std::ostream& err) {
    TextInput lines(in);
    const std::unique_ptr<RecordSource> records =
        settings.Layout != nullptr ? settings.Layout->Open(lines)
                                   : std::make_unique<LineRecords>(lines, ParseLatLonLine);
    const std::string_view form =
        settings.Layout != nullptr ? settings.Layout->Fields : kLatLonForm;
    const auto convert = [&](const PointRecord& record) {
        PointConversion c;
        if (ConvertWith(settings.Method, c, DegreesToRadians(record.Latitude),
                        DegreesToRadians(record.Longitude)) != MethodOutcome::Converted) {
            err << "quelbex-convert point: řádek " << record.Line << ": " << kOutsideTableMessage
                << ", vynechán\n";
            return std::optional<PointConversion>();
        }
        return std::optional(c);
    };
    const auto report = [&](const PointRecord& record) {
        err << "quelbex-convert point: řádek " << record.Line << " není bod „" << form
            << "“ ve stupních WGS84";
        // The point mode's own lines say why the reader of notations refused them.
        if (settings.Layout == nullptr) {
            if (const std::string why = ReadWgsNotation(record.Rest).Error; !why.empty()) {
                err << " (" << why << ")";
            }
        }
        err << ", vynechán";
        if (!record.Rest.empty()) {
            err << ": " << record.Rest;
        }
        err << '\n';
    };
    return PrintValueLines(*records, kResultFields, convert, report, kPointMode, out, err);
}

}  // namespace

std::string PointModeSynopsis() {
    return "  quelbex-convert point ŠÍŘKA DÉLKA\n"
           "  quelbex-convert point - [volby]\n";
}

std::vector<const OptionText*> PointModeOptions() {
    return Texts(std::span(PointOptions()));
}

std::string PointModeHelp() {
    const std::string names = FieldNames(kResultFields);
    return "  quelbex-convert point ŠÍŘKA DÉLKA\n"
           "      jeden bod WGS84 ve stupních; vypíše deset řádků \"název<TAB>hodnota\";\n"
           "      z voleb platí jen --method. Bod lze zapsat i jedním slovem v kterémkoli\n"
           "      běžném zápisu (viz quelbex-convert notation --help), např.\n"
           "      \"N 50° 27.940 E 014° 23.918\" nebo \"50°27'56.419\\\"N 14°23'55.054\\\"E\"\n"
           "  quelbex-convert point - [volby]\n"
           "      body \"ŠÍŘKA DÉLKA\" (nebo v kterémkoli běžném zápisu) po řádcích ze\n"
           "      standardního vstupu; na každý bod jeden řádek deseti hodnot\n"
           "      oddělených tabulátorem\n"
           "\n"
           "Volby režimu point:\n" +
           OptionsHelp(PointModeOptions()) +
           "\n"
           "  Hodnoty v tomto pořadí:\n  " +
           names +
           "\n"
           "  LatBessel a LonBessel ve stupních, ostatní v metrech. S --method cuzk jsou\n"
           "  WgsX až WgsZ geocentrické ETRS89, BesselX až LonBessel hodnoty S-JTSK/05\n"
           "  a KrovakX, KrovakY výsledné S-JTSK po opravné tabulce; bod mimo oblast\n"
           "  tabulky se nepřevede (chyba na standardním chybovém výstupu).\n";
}

int RunPointMode(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                 std::ostream& err) {
    PointSettings settings;
    const ParsedCall call = ParseArguments(std::span(PointOptions()), args, settings);
    if (const std::optional<int> status = EndsBeforeWork(call, kPointMode, out, err)) {
        return *status;
    }
    if (call.Operands.size() == 1 && call.Operands[0] == "-") {
        return ConvertStream(settings, in, out, err);
    }
    if (call.Operands.empty() || settings.Layout != nullptr) {
        return WrongCall(err, kPointMode,
                         "čekám zeměpisnou šířku a délku, nebo „-“ pro standardní vstup");
    }
    const WgsReading point = ReadPointOperands(call.Operands);
    if (!point.Error.empty()) {
        return WrongCall(err, kPointMode, point.Error);
    }
    PointConversion c;
    if (ConvertWith(settings.Method, c, DegreesToRadians(point.Latitude),
                    DegreesToRadians(point.Longitude)) != MethodOutcome::Converted) {
        err << "quelbex-convert point: " << kOutsideTableMessage << '\n';
        return 2;
    }
    out << NamedValues(c, kResultFields);
    return 0;
}

}  // namespace quelbex
