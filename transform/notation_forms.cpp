/*
 * Turns one point into a list of NotationForm entries, each holding that point as text. Decimals
 * are rounded a single time: Fixed leaves that to {fmt}, while Geocaching and Sexagesimal first
 * turn the angle into a whole number of the smallest unit they write and then only divide
 * integers. GridForms may return an empty list, and Etrs89Forms adds the plane forms only where
 * InEtrs89FormArea holds, the test that the reader in point_notation.cpp repeats with a margin.
 */
#include "transform/notation_forms.h"

#include <cmath>
#include <cstdint>

#include <fmt/format.h>

#include "transform/angle.h"
#include "transform/cuzk_conversion.h"
#include "transform/etrs89_grids.h"
#include "transform/mgrs.h"
#include "transform/utm.h"

namespace quelbex {

namespace {

std::string Fixed(double value, int decimals) {
    // {fmt} gives the exactly rounded digits on every platform, where a C library may not.
    std::string text = fmt::format("{:.{}f}", value, decimals);
    // A value that rounds to zero is written without a sign.
    if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos) {
        // -0.0004 to three decimals is "-0.000", made up only of the characters searched for, so
        // the minus goes; "-0.001" holds a 1 and keeps it.
        text.erase(0, 1);
    }
    return text;
}

// `value` with at least `width` digits, zeros in front.
std::string Padded(std::int64_t value, std::size_t width) {
    // The zeros go in front of the whole text, a minus included, so `value` must not be negative;
    // the callers pass quotients and remainders of Units, which has dropped the sign.
    std::string text = std::to_string(value);
    if (text.size() < width) {
        text.insert(0, width - text.size(), '0');
    }
    return text;
}

// |degrees| in whole units of 1/`perDegree` degree, rounded once, so that a carry reaches the
// degrees (59.9996' is written 60.000' nowhere).
std::int64_t Units(double degrees, double perDegree) {
    // The sign is lost here, so the callers take it from `degrees` again. llround rounds halves
    // away from zero.
    return static_cast<std::int64_t>(std::llround(std::fabs(degrees) * perDegree));
}

// "N 50° 27.940": minutes to three decimals, degrees of longitude padded to three digits.
std::string Geocaching(double degrees, char positive, char negative, std::size_t width) {
    // 60000 thousandths of a minute make a degree: 50° 27.940' is 3027940, which gives 50 degrees
    // and the remainder 27940, split into 27 and 940.
    const std::int64_t thousandths = Units(degrees, 60000.0);
    const std::int64_t minutes = thousandths % 60000;
    // The letter follows the rounded value: -0.000001 degrees is 0.06 thousandths, rounds to 0 and
    // is written N or E, not as a southern or western zero.
    return std::string(1, degrees < 0 && thousandths != 0 ? negative : positive) + " " +
           Padded(thousandths / 60000, width) + "° " + Padded(minutes / 1000, 2) + "." +
           Padded(minutes % 1000, 3);
}

// "50°27'56.419"N": seconds to three decimals.
std::string Sexagesimal(double degrees, char positive, char negative) {
    // In thousandths of a second 50°27'56.419" is 181676419: divided by 3600000 it gives 50,
    // divided by 60000 it gives 3027, whose remainder by 60 is 27, and 56419 is left for the
    // seconds.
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

bool InEtrs89FormArea(Etrs89Form form, double latitude, double longitude, double margin) {
    // The edges belong to the area, and a NaN fails the comparisons, so it lies in no bounded
    // area.
    const auto within = [&](double south, double north, double west, double east) {
        return latitude >= south - margin && latitude <= north + margin &&
               longitude >= west - margin && longitude <= east + margin;
    };
    switch (form) {
        case Etrs89Form::Sjtsk05:
            return within(47.5, 51.5, 11.5, 23);
        case Etrs89Form::Xyz:
            return true;
        case Etrs89Form::Tm33:
        case Etrs89Form::Tm34:
        case Etrs89Form::Laea:
        case Etrs89Form::Lcc:
            return within(24.6, 84.8, -35.6, 44.9);
    }
    return false;
}

std::vector<NotationForm> Etrs89Forms(double latitude, double longitude, double height) {
    const double lat = DegreesToRadians(latitude), lon = DegreesToRadians(longitude);
    // The enumerator's value is the index, so kEtrs89FormNames has to keep the order of
    // Etrs89Form.
    const auto name = [](Etrs89Form form) { return kEtrs89FormNames[static_cast<int>(form)]; };
    const auto pair = [](double a, double b) { return Fixed(a, 3) + " " + Fixed(b, 3); };
    std::vector<NotationForm> forms;
    if (InEtrs89FormArea(Etrs89Form::Sjtsk05, latitude, longitude)) {
        const PlanarPoint p = Sjtsk05FromEtrs89(lat, lon, height);
        forms.push_back({name(Etrs89Form::Sjtsk05), "S-JTSK/05 (X05 Y05)", pair(p.X, p.Y)});
    }
    const Cartesian xyz = Grs80GeocentricFromGeographic({lat, lon, height});
    forms.push_back(
        {name(Etrs89Form::Xyz), "ETRS89 X Y Z", pair(xyz.X, xyz.Y) + " " + Fixed(xyz.Z, 3)});
    // One test serves all four grids because they share a case in InEtrs89FormArea; a grid given
    // an area of its own would need its own test here.
    if (InEtrs89FormArea(Etrs89Form::Tm33, latitude, longitude)) {
        const std::pair<Etrs89Form, Etrs89Grid> grids[] = {{Etrs89Form::Tm33, Etrs89Grid::Tm33},
                                                           {Etrs89Form::Tm34, Etrs89Grid::Tm34},
                                                           {Etrs89Form::Laea, Etrs89Grid::Laea},
                                                           {Etrs89Form::Lcc, Etrs89Grid::Lcc}};
        // Runs parallel to `grids`: labels[i] names grids[i], and the loop takes its bound from
        // `grids` alone.
        const std::string_view labels[] = {"ETRS89-TM33", "ETRS89-TM34", "ETRS89-LAEA",
                                           "ETRS89-LCC"};
        for (std::size_t i = 0; i < std::size(grids); ++i) {
            const GridPoint g = Etrs89GridFromGeographic(grids[i].second, lat, lon);
            forms.push_back({name(grids[i].first), labels[i], pair(g.Northing, g.Easting)});
        }
    }
    return forms;
}

// The minus is put before the finished text, so x and y must be positive; a negative one would
// come out with two signs.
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
