/*
 * Converts WGS84 points given in degrees and prints the values of the conversion, either for one
 * point from the command line or for a stream of lines. RunPointMode parses the options into
 * PointSettings, checks that heights fit the method and layout, and then branches: "-" leads to
 * ConvertStream, other operands are read as a single point. Both paths convert degrees to radians,
 * call ConvertWith and choose the field table by whether a height takes part. A point that fails
 * to convert ends a single call with 2, but in a stream it is only left out with a message.
 */
#include "cli/point_mode.h"

#include <algorithm>
#include <cmath>
#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <string_view>

#include "cli/heights.h"
#include "cli/lat_lon_line.h"
#include "cli/mode.h"
#include "cli/options.h"
#include "cli/value_lines.h"
#include "fileconv/layouts.h"
#include "fileconv/methods.h"
#include "fileconv/name_table.h"
#include "fileconv/readers/height_field.h"
#include "fileconv/readers/line_records.h"
#include "fileconv/readers/text_input.h"
#include "transform/angle.h"
#include "transform/conversion_method.h"
#include "transform/coordinate_check.h"
#include "transform/point_conversion.h"
#include "transform/result_fields.h"

namespace quelbex {

namespace {

constexpr std::string_view kPointMode = "point";
// These two forms appear both in the help and in the messages about refused lines, so the user
// sees the same wording in each.
constexpr std::string_view kLatLonForm = "ŠÍŘKA DÉLKA";
constexpr std::string_view kLatLonHeightForm = "ŠÍŘKA DÉLKA VÝŠKA";

// Filled by the Apply functions of the options. Layout points to a row owned elsewhere and is not
// freed here.
struct PointSettings {
    const LayoutRow* Layout = nullptr;  // nullptr: the point mode's own "LAT LON" lines
    ConversionMethod Method = ConversionMethod::Published;
    bool Heights = false;  // "LAT LON H" lines, or the first field of a layout's rest
};

// The value lists and help texts are put together from the layout and method tables, so a new row
// there shows up in the parsing and the help without a change here.
std::vector<Option<PointSettings>> MakeOptions() {
    const std::string layoutHelp = "standardní vstup ve formátu vstupu režimu file místo\n„" +
                                   std::string(kLatLonForm) + "“:" + LayoutLines();
    return {
        {{"--layout", JoinNames(Layouts(), "|"), layoutHelp},
         [](PointSettings& s, std::string_view value) { return LayoutByName(value, s.Layout); }},
        {{"--method", JoinNames(kMethods, "|"), MethodHelp()},
         [](PointSettings& s, std::string_view value) { return MethodByName(value, s.Method); }},
        {{"--heights", "",
          "s --method cuzk: body „" + std::string(kLatLonHeightForm) +
              "“ s elipsoidickou výškou h\nv ETRS89 (metry; s --layout první sloupec za\n"
              "souřadnicemi); vypíše se i normální výška\nHeightBpv"},
         [](PointSettings& s, std::string_view) -> std::string {
             // The row has an empty Value, so the parser refuses "--heights=x" before this runs
             // and the argument can be ignored.
             s.Heights = true;
             return "";
         }},
    };
}

// Built once, on the first call, and kept until the program ends, because PointModeOptions returns
// pointers to these rows.
const std::vector<Option<PointSettings>>& PointOptions() {
    static const std::vector<Option<PointSettings>> options = MakeOptions();
    return options;
}

int ConvertStream(const PointSettings& settings, std::istream& in, std::ostream& out,
                  std::ostream& err) {
    // The input, the record source on top of it and the optional height layer are declared in the
    // order they build on each other, so they are destroyed in reverse. Keep that order.
    TextInput lines(in);
    const std::unique_ptr<RecordSource> layoutRecords =
        settings.Layout != nullptr
            ? settings.Layout->Open(lines)
            : std::make_unique<LineRecords>(
                  lines, settings.Heights ? ParseLatLonHeightLine : ParseLatLonLine);
    // Only layouts need this extra layer, which gets the layout's own ReadHeight. Without a
    // layout, ParseLatLonHeightLine has been chosen above to read the height with the line.
    std::optional<HeightRecords<PointRecord>> withHeights;
    if (settings.Heights && settings.Layout != nullptr) {
        withHeights.emplace(*layoutRecords, settings.Layout->ReadHeight);
    }
    // The cast gives both branches the same type, so `records` refers to the existing object and
    // nothing is copied.
    RecordSource& records = withHeights ? static_cast<RecordSource&>(*withHeights) : *layoutRecords;
    const std::string_view form = settings.Layout != nullptr ? settings.Layout->Fields
                                  : settings.Heights         ? kLatLonHeightForm
                                                             : kLatLonForm;
    // Returns an empty optional for a point that was not converted, after naming its line on
    // `err`, so one such point does not stop the stream.
    const auto convert = [&](const PointRecord& record) {
        PointConversion c;
        if (ConvertWith(settings.Method, c, DegreesToRadians(record.Latitude),
                        DegreesToRadians(record.Longitude),
                        record.Height) != MethodOutcome::Converted) {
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
        if (settings.Layout == nullptr && !settings.Heights) {
            // The refused text is read a second time just to get the reason. With a layout or
            // heights the line has another shape, so this reader's reason would mislead.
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
    // The field table must go with the setting: with heights each row has one more column,
    // HeightBpv.
    if (settings.Heights) {
        return PrintValueLines(records, kResultFieldsWithHeight, convert, report, kPointMode, out,
                               err);
    }
    return PrintValueLines(records, kResultFields, convert, report, kPointMode, out, err);
}

}  // namespace

std::string PointModeSynopsis() {
    return "  quelbex-convert point ŠÍŘKA DÉLKA [VÝŠKA]\n"
           "  quelbex-convert point - [volby]\n";
}

std::vector<const OptionText*> PointModeOptions() {
    return Texts(std::span(PointOptions()));
}

std::string PointModeHelp() {
    // The names come from the table that ConvertStream prints by, so the order in the help follows
    // the order of the columns.
    const std::string names = FieldNames(kResultFields);
    return "  quelbex-convert point ŠÍŘKA DÉLKA [VÝŠKA]\n"
           "      jeden bod WGS84 ve stupních; vypíše deset řádků \"název<TAB>hodnota\";\n"
           "      z voleb platí jen --method. VÝŠKA (jen s --method cuzk) je elipsoidická\n"
           "      výška h v ETRS89 v metrech; jedenáctý řádek je pak HeightBpv, normální\n"
           "      výška H v Bpv (kvazigeoid CR-2005). Bod lze zapsat i jedním slovem\n"
           "      v kterémkoli běžném zápisu (viz quelbex-convert notation --help), např.\n"
           "      \"N 50° 27.940 E 014° 23.918\"\n"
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
           "  tabulky se nepřevede (chyba na standardním chybovém výstupu). S výškou\n"
           "  následuje HeightBpv (metry).\n";
}

int RunPointMode(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                 std::ostream& err) {
    PointSettings settings;
    const ParsedCall call = ParseArguments(std::span(PointOptions()), args, settings);
    // Has to come before the settings are used: the parser stops at the first error, which can
    // leave them only partly filled.
    if (const std::optional<int> status = EndsBeforeWork(call, kPointMode, out, err)) {
        return *status;
    }
    const bool heightGiven = EndsInHeight(call.Operands, settings.Heights);
    // Standing ahead of the branch for "-", this check covers streams as well as single points,
    // and an unsuitable method or layout is refused before any input is read.
    if (heightGiven) {
        if (const std::string_view error = HeightsError(settings.Method, settings.Layout);
            !error.empty()) {
            return WrongCall(err, kPointMode, error);
        }
    }
    if (call.Operands.size() == 1 && call.Operands[0] == "-") {
        return ConvertStream(settings, in, out, err);
    }
    // A layout describes the lines of a stream, so a single point given together with --layout is
    // a wrong call.
    if (call.Operands.empty() || settings.Layout != nullptr) {
        return WrongCall(err, kPointMode,
                         "čekám zeměpisnou šířku a délku, nebo „-“ pro standardní vstup");
    }
    if (settings.Heights && LacksHeight(call.Operands)) {
        return WrongCall(err, kPointMode, "s --heights čekám za šířkou a délkou i výšku");
    }
    // TakeHeight works on a copy, because the parsed call is const and ReadPointOperands needs the
    // words for the latitude and longitude afterwards.
    std::vector<std::string> pairWords = call.Operands;
    std::optional<double> height;
    // The test is whether a number was found, not its value, so a height of 0 is accepted. Without
    // a height, TakeHeight is not called and `height` stays empty.
    if (heightGiven && !(height = TakeHeight(pairWords))) {
        return WrongCall(err, kPointMode, kHeightNotANumber);
    }
    const WgsReading point = ReadPointOperands(pairWords);
    if (!point.Error.empty()) {
        return WrongCall(err, kPointMode, point.Error);
    }
    PointConversion c;
    if (ConvertWith(settings.Method, c, DegreesToRadians(point.Latitude),
                    DegreesToRadians(point.Longitude), height) != MethodOutcome::Converted) {
        err << "quelbex-convert point: " << kOutsideTableMessage << '\n';
        return 2;
    }
    // Ten lines without a height, eleven with one.
    out << (height ? NamedValues(c, kResultFieldsWithHeight) : NamedValues(c, kResultFields));
    return 0;
}

}  // namespace quelbex
