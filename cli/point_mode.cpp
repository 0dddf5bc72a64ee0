#include "cli/point_mode.h"

#include <array>
#include <charconv>
#include <cmath>
#include <istream>
#include <optional>
#include <ostream>
#include <string_view>

#include "transform/angle.h"
#include "transform/point_conversion.h"

namespace quelbex {

namespace {

struct Field {
    const char* name;
    double value;
};

std::array<Field, 10> Fields(const PointConversion& c) {
    return {{{"WgsX", c.WgsX},
             {"WgsY", c.WgsY},
             {"WgsZ", c.WgsZ},
             {"BesselX", c.BesselX},
             {"BesselY", c.BesselY},
             {"BesselZ", c.BesselZ},
             {"LatBessel", static_cast<double>(RadiansToDegrees(c.LatBessel))},
             {"LonBessel", static_cast<double>(RadiansToDegrees(c.LonBessel))},
             {"KrovakX", c.KrovakX},
             {"KrovakY", c.KrovakY}}};
}

// Shortest text that reads back as the same double; the point as decimal separator whatever
// the locale.
void AppendShortest(std::string& line, double value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    line.append(buffer, result.ptr);
}

// Decimal degrees with the point as separator. Infinities, NaN and values beyond a latitude's
// or longitude's range are not coordinates and are refused rather than converted into noise.
std::optional<double> ParseDegrees(std::string_view text, double limit) {
    if (text.starts_with('+')) {
        text.remove_prefix(1);
    }
    double value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value,
                                        std::chars_format::fixed | std::chars_format::scientific);
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size() ||
        !std::isfinite(value) || std::fabs(value) > limit) {
        return std::nullopt;
    }
    return value;
}

struct LatLon {
    double lat;
    double lon;
};

std::optional<LatLon> ParsePoint(std::string_view latText, std::string_view lonText) {
    const std::optional<double> lat = ParseDegrees(latText, 90);
    const std::optional<double> lon = ParseDegrees(lonText, 180);
    if (!lat || !lon) {
        return std::nullopt;
    }
    return LatLon{*lat, *lon};
}

PointConversion Convert(const LatLon& point) {
    PointConversion c;
    ConvertPoint(c, DegreesToRadians(point.lat), DegreesToRadians(point.lon));
    return c;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// Splits "LAT LON", "LAT,LON", "LAT , LON" or "LAT\tLON": blanks and at most one comma between
// the two numbers. Returns false for anything else.
bool SplitLine(std::string_view line, std::string_view& lat, std::string_view& lon) {
    std::size_t i = 0;
    const auto skipBlanks = [&] {
        while (i < line.size() && IsBlank(line[i])) {
            ++i;
        }
    };
    const auto word = [&] {
        const std::size_t begin = i;
        while (i < line.size() && !IsBlank(line[i]) && line[i] != ',') {
            ++i;
        }
        return line.substr(begin, i - begin);
    };
    skipBlanks();
    lat = word();
    skipBlanks();
    if (i < line.size() && line[i] == ',') {
        ++i;
        skipBlanks();
    }
    lon = word();
    skipBlanks();
    return !lat.empty() && !lon.empty() && i == line.size();
}

bool IsBlankLine(std::string_view line) {
    for (char c : line) {
        if (!IsBlank(c)) {
            return false;
        }
    }
    return true;
}

int ConvertStream(std::istream& in, std::ostream& out, std::ostream& err) {
    int status = 0;
    std::string line;
    std::string result;
    for (long lineNumber = 1; std::getline(in, line); ++lineNumber) {
        if (IsBlankLine(line)) {
            continue;
        }
        std::string_view lat, lon;
        std::optional<LatLon> point;
        if (SplitLine(line, lat, lon)) {
            point = ParsePoint(lat, lon);
        }
        if (!point) {
            err << "quelbex-convert point: řádek " << lineNumber
                << " není bod „ŠÍŘKA DÉLKA“ ve stupních WGS84, vynechán: " << line << '\n';
            status = 1;
            continue;
        }
        result.clear();
        for (const Field& field : Fields(Convert(*point))) {
            if (!result.empty()) {
                result += '\t';
            }
            AppendShortest(result, field.value);
        }
        result += '\n';
        out << result;
    }
    return status;
}

int WrongCall(std::ostream& err, std::string_view why) {
    err << "quelbex-convert point: " << why << "\n"
        << "Použití: quelbex-convert point ŠÍŘKA DÉLKA | quelbex-convert point -\n"
        << "Nápověda: quelbex-convert --help\n";
    return 2;
}

}  // namespace

int RunPointMode(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                 std::ostream& err) {
    if (args.size() == 1 && args[0] == "-") {
        return ConvertStream(in, out, err);
    }
    if (args.size() != 2) {
        return WrongCall(err, "čekám zeměpisnou šířku a délku, nebo „-“ pro standardní vstup");
    }
    const std::optional<LatLon> point = ParsePoint(args[0], args[1]);
    if (!point) {
        return WrongCall(err,
                         "šířka a délka musí být stupně WGS84 s desetinnou tečkou, "
                         "šířka od -90 do 90, délka od -180 do 180");
    }
    std::string result;
    for (const Field& field : Fields(Convert(*point))) {
        result += field.name;
        result += '\t';
        AppendShortest(result, field.value);
        result += '\n';
    }
    out << result;
    return 0;
}

}  // namespace quelbex
