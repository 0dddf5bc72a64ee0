#include "cli/point_mode.h"

#include <charconv>
#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <string_view>

#include "cli/lat_lon_line.h"
#include "cli/mode.h"
#include "cli/options.h"
#include "fileconv/layouts.h"
#include "fileconv/line_records.h"
#include "fileconv/methods.h"
#include "fileconv/name_table.h"
#include "fileconv/number_reader.h"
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

// Shortest text that reads back as the same double; the point as decimal separator whatever
// the locale.
void AppendShortest(std::string& line, double value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    line.append(buffer, result.ptr);
}

// The value of `field` as shown: metres as they are, angles in degrees.
double Shown(const PointConversion& c, const ResultField& field) {
    const double value = c.*field.Member;
    return field.Unit == ResultUnit::Radian ? static_cast<double>(RadiansToDegrees(value)) : value;
}

// A whole argument as one number, by the same reader as the files' numbers.
std::optional<double> ParseNumberWord(std::string_view word) {
    std::size_t pos = 0;
    double value = 0;
    if (!ReadDecimalNumber(word, pos, value) || pos != word.size()) {
        return std::nullopt;
    }
    return value;
}

int ConvertStream(const PointSettings& settings, std::istream& in, std::ostream& out,
                  std::ostream& err) {
    TextInput lines(in);
    const std::unique_ptr<RecordSource> records =
        settings.Layout != nullptr ? settings.Layout->Open(lines)
                                   : std::make_unique<LineRecords>(lines, ParseLatLonLine);
    const std::string_view form =
        settings.Layout != nullptr ? settings.Layout->Fields : kLatLonForm;
    int status = 0;
    std::string result;
    PointRecord record;
    for (RecordStatus read; (read = records->Next(record)) != RecordStatus::End;) {
        if (read == RecordStatus::Bad) {
            err << "quelbex-convert point: řádek " << record.Line << " není bod „" << form
                << "“ ve stupních WGS84, vynechán: " << record.Rest << '\n';
            status = 1;
            continue;
        }
        PointConversion c;
        if (ConvertWith(settings.Method, c, DegreesToRadians(record.Latitude),
                        DegreesToRadians(record.Longitude)) != MethodOutcome::Converted) {
            err << "quelbex-convert point: řádek " << record.Line << ": " << kOutsideTableMessage
                << ", vynechán\n";
            status = 1;
            continue;
        }
        result.clear();
        for (const ResultField& field : kResultFields) {
            if (!result.empty()) {
                result += '\t';
            }
            AppendShortest(result, Shown(c, field));
        }
        result += '\n';
        out << result;
    }
    if (records->ReadFailed()) {
        err << "quelbex-convert point: standardní vstup nelze dočíst\n";
        return 2;
    }
    return status;
}

}  // namespace

std::string PointModeSynopsis() {
    return "  quelbex-convert point ŠÍŘKA DÉLKA\n"
           "  quelbex-convert point - [volby]\n";
}

std::string PointModeHelp() {
    std::string names;
    for (const ResultField& field : kResultFields) {
        names += (names.empty() ? "" : " ") + std::string(field.Name);
    }
    return "  quelbex-convert point ŠÍŘKA DÉLKA\n"
           "      jeden bod WGS84 ve stupních (desetinná tečka); vypíše deset řádků\n"
           "      \"název<TAB>hodnota\"; z voleb platí jen --method\n"
           "  quelbex-convert point - [volby]\n"
           "      body \"ŠÍŘKA DÉLKA\" po řádcích ze standardního vstupu; na každý bod\n"
           "      jeden řádek deseti hodnot oddělených tabulátorem\n"
           "\n"
           "Volby režimu point:\n" +
           OptionsHelp(Texts(std::span(PointOptions()))) +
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
    std::string result;
    for (const ResultField& field : kResultFields) {
        result += field.Name;
        result += '\t';
        AppendShortest(result, Shown(c, field));
        result += '\n';
    }
    out << result;
    return 0;
}

}  // namespace quelbex
