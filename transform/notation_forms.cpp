#include "transform/notation_forms.h"

#include <cmath>
#include <cstdint>

#include <fmt/format.h>

#include "transform/mgrs.h"
#include "transform/utm.h"

namespace quelbex {

namespace {

std::string Fixed(double value, int decimals) {
    // {fmt} gives the exactly rounded digits on every platform, where a C library may not.
    std::string text = fmt::format("{:.{}f}", value, decimals);
    // A value that rounds to zero is written without a sign.
    if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos) {
        text.erase(0, 1);
    }
    return text;
}

// `value` with at least `width` digits, zeros in front.
std::string Padded(std::int64_t value, std::size_t width) {
    std::string text = std::to_string(value);
    if (text.size() < width) {
        text.insert(0, width - text.size(), '0');
    }
    return text;
}

// |degrees| in whole units of 1/`perDegree` degree, rounded once, so that a carry reaches the
// degrees (59.9996' is written 60.000' nowhere).
std::int64_t Units(double degrees, double perDegree) {
    return static_cast<std::int64_t>(std::llround(std::fabs(degrees) * perDegree));
}

// "N 50° 27.940": minutes to three decimals, degrees of longitude padded to three digits.
std::string Geocaching(double degrees, char positive, char negative, std::size_t width) {
    const std::int64_t thousandths = Units(degrees, 60000.0);
    const std::int64_t minutes = thousandths % 60000;
    return std::string(1, degrees < 0 && thousandths != 0 ? negative : positive) + " " +
           Padded(thousandths / 60000, width) + "° " + Padded(minutes / 1000, 2) + "." +
           Padded(minutes % 1000, 3);
}

// "50°27'56.419"N": seconds to three decimals.
std::string Sexagesimal(double degrees, char positive, char negative) {
    const std::int64_t thousandths = Units(degrees, 3600000.0);
    const std::int64_t seconds = thousandths % 60000;
    return std::to_string(thousandths / 3600000) + "°" + Padded(thousandths / 60000 % 60, 2) + "'" +
           Padded(seconds / 1000, 2) + "." + Padded(seconds % 1000, 3) + "\"" +
           std::string(1, degrees < 0 && thousandths != 0 ? negative : positive);
}

}  // namespace

std::vector<NotationForm> WgsForms(double latitude, double longitude) {
    return {
        {"Degrees", "stupně", Fixed(latitude, 9) + ", " + Fixed(longitude, 9)},
        {"Geocaching", "stupně a minuty (geocaching)",
         Geocaching(latitude, 'N', 'S', 2) + " " + Geocaching(longitude, 'E', 'W', 3)},
        {"DegreesMinutesSeconds", "stupně, minuty, vteřiny",
         Sexagesimal(latitude, 'N', 'S') + " " + Sexagesimal(longitude, 'E', 'W')},
    };
}

std::vector<NotationForm> GridForms(double latitude, double longitude) {
    // The grid covers the bands only; the polar caps have a grid of their own.
    const char band = UtmBandOf(latitude);
    if (band == 0) {
        return {};
    }
    const UtmPoint utm = UtmFromWgs(latitude, longitude);
    return {
        {"UTM", "UTM",
         std::to_string(utm.Zone) + band + " " + Fixed(utm.Easting, 3) + " " +
             Fixed(utm.Northing, 3)},
        {"MGRS", "MGRS (1 m)", MgrsOf(latitude, longitude, 5)},
    };
}

std::vector<NotationForm> SjtskForms(double x, double y) {
    const std::string tx = Fixed(x, 3);
    const std::string ty = Fixed(y, 3);
    return {
        {"XY", "X Y", tx + " " + ty},
        {"YX", "Y X", ty + " " + tx},
        {"EPSG5514", "−Y −X (EPSG:5514, mapové portály)", "-" + ty + " -" + tx},
        {"MinusXMinusY", "−X −Y", "-" + tx + " -" + ty},
    };
}

}  // namespace quelbex
