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
            << "“ ve stupních WGS84, vynechán";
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
           "      jeden bod WGS84 ve stupních (desetinná tečka); vypíše deset řádků\n"
           "      \"název<TAB>hodnota\"; z voleb platí jen --method\n"
           "  quelbex-convert point - [volby]\n"
           "      body \"ŠÍŘKA DÉLKA\" po řádcích ze standardního vstupu; na každý bod\n"
           "      jeden řádek deseti hodnot oddělených tabulátorem\n"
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
    if (call.Operands.size() != 2 || settings.Layout != nullptr) {
        return WrongCall(err, kPointMode,
                         "čekám zeměpisnou šířku a délku, nebo „-“ pro standardní vstup");
    }
    const std::optional<double> lat = ParseNumberWord(call.Operands[0]);
    const std::optional<double> lon = ParseNumberWord(call.Operands[1]);
    if (!lat || !lon || !IsWgsCoordinate(*lat, *lon)) {
        return WrongCall(err, kPointMode,
                         "šířka a délka musí být stupně WGS84 s desetinnou tečkou, "
                         "šířka od -90 do 90, délka od -180 do 180");
    }
    PointConversion c;
    if (ConvertWith(settings.Method, c, DegreesToRadians(*lat), DegreesToRadians(*lon)) !=
        MethodOutcome::Converted) {
        err << "quelbex-convert point: " << kOutsideTableMessage << '\n';
        return 2;
    }
    out << NamedValues(c, kResultFields);
    return 0;
}

}  // namespace quelbex
