#include "transform/mgrs.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace quelbex {

namespace {

// The 100 km columns, eight letters from easting 100 km, in three sets that the zones take in
// turn; the rows, twenty letters from the equator, repeating every 2000 km and shifted by five
// in the even zones.
constexpr std::string_view kColumnSets[] = {"ABCDEFGH", "JKLMNPQR", "STUVWXYZ"};
constexpr std::string_view kRows = "ABCDEFGHJKLMNPQRSTUV";
constexpr double kSquare = 100000.0;
constexpr double kRowCycle = 2000000.0;

std::string_view Columns(int zone) {
    return kColumnSets[(zone - 1) % 3];
}

int RowShift(int zone) {
    return zone % 2 == 0 ? 5 : 0;
}

std::string Digits(std::int64_t value, int digits) {
    std::string text = std::to_string(value);
    return std::string(static_cast<std::size_t>(digits) - text.size(), '0') + text;
}

char Upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t';
}

std::string Quoted(std::string_view text) {
    return "„" + std::string(text) + "“";
}

}  // namespace

std::string MgrsOf(double latitude, double longitude, int digits) {
    const char band = UtmBandOf(latitude);
    if (band == 0 || digits < 1 || digits > 5) {
        return "";
    }
    const UtmPoint point = UtmFromWgs(latitude, longitude);
    // Whole metres cut off first, so that each precision names the square holding the point.
    // A point read from "33U 449123 5591234" comes back a few nanometres short of its metre
    // after the projection's round trip: a micrometre keeps it in its own square.
    const double roundTrip = 1e-6;
    const auto e = static_cast<std::int64_t>(std::floor(point.Easting + roundTrip));
    const auto n = static_cast<std::int64_t>(std::floor(point.Northing + roundTrip));
    const std::int64_t column = e / 100000 - 1;
    if (column < 0 || column > 7) {
        return "";
    }
    const std::int64_t row = (n / 100000 + RowShift(point.Zone)) % 20;
    std::int64_t unit = 1;
    for (int i = digits; i < 5; ++i) {
        unit *= 10;
    }
    return std::to_string(point.Zone) + band + ' ' +
           Columns(point.Zone)[static_cast<std::size_t>(column)] +
           kRows[static_cast<std::size_t>(row)] + ' ' + Digits(e % 100000 / unit, digits) + ' ' +
           Digits(n % 100000 / unit, digits);
}

MgrsReading ReadMgrs(std::string_view text) {
    MgrsReading reading;
    std::string compact;              // the text without its spaces, upper case
    std::vector<std::size_t> groups;  // lengths of the runs of digits parted by spaces
    bool digitBefore = false;
    for (const char c : text) {
        if (IsSpace(c)) {
            digitBefore = false;
            continue;
        }
        if (IsDigit(c) && !compact.empty() && !IsDigit(compact.back())) {
            groups.clear();  // the zone's digits are no group
        }
        if (IsDigit(c)) {
            if (!digitBefore) {
                groups.push_back(0);
            }
            ++groups.back();
        }
        digitBefore = IsDigit(c);
        compact += Upper(c);
    }
    std::size_t pos = 0;
    int zone = 0;
    while (pos < compact.size() && IsDigit(compact[pos]) && pos < 3) {
        zone = zone * 10 + (compact[pos++] - '0');
    }
    if (pos == 0 || pos > 2 || zone < 1 || zone > 60) {
        reading.Error =
            "zóna UTM " + Quoted(compact.substr(0, pos)) + " neexistuje (zóny jsou 1 až 60)";
        return reading;
    }
    if (compact.size() < pos + 3) {
        reading.Error = "odkazu MGRS chybí šířkové pásmo nebo písmena čtverce";
        return reading;
    }
    const char band = compact[pos++];
    double south = 0;
    double north = 0;
    if (!UtmBandLimits(band, south, north)) {
        reading.Error = "šířkové pásmo " + Quoted(std::string(1, band)) +
                        " neexistuje (pásma jsou C až X bez I a O)";
        return reading;
    }
    const std::string letters = compact.substr(pos, 2);
    pos += 2;
    const std::size_t column = Columns(zone).find(letters[0]);
    const std::size_t rowLetter = kRows.find(letters[1]);
    if (column == std::string_view::npos || rowLetter == std::string_view::npos) {
        reading.Error = "písmena čtverce MGRS " + Quoted(letters) + " v zóně " +
                        std::to_string(zone) + " neexistují";
        return reading;
    }
    const std::string digits = compact.substr(pos);
    for (const char c : digits) {
        if (!IsDigit(c)) {
            reading.Error = "v číslicích odkazu MGRS je znak " + Quoted(std::string(1, c));
            return reading;
        }
    }
    // Two groups as written must be of one length; run together, the digits halve.
    const std::size_t half = digits.size() / 2;
    if (digits.empty()) {
        reading.Error = "odkazu MGRS chybějí číslice za písmeny čtverce";
        return reading;
    }
    if (digits.size() % 2 != 0 || groups.size() > 2 || (groups.size() == 2 && groups[0] != half)) {
        reading.Error = "skupiny číslic MGRS " + Quoted(digits) + " nemají stejnou délku";
        return reading;
    }
    if (half > 5) {
        reading.Error = "odkaz MGRS má víc než pět číslic v každé skupině";
        return reading;
    }
    double scale = 1;
    for (std::size_t i = half; i < 5; ++i) {
        scale *= 10;
    }
    const double e = half == 0 ? 0 : std::stoi(digits.substr(0, half)) * scale;
    const double n = half == 0 ? 0 : std::stoi(digits.substr(half)) * scale;
    const int row = (static_cast<int>(rowLetter) - RowShift(zone) + 20) % 20;
    reading.Point.Zone = zone;
    reading.Point.North = band >= 'N';
    // The middle of the square: the best guess of the point, and the one that writes back as
    // the same reference, where a corner could fall a rounding short of its own square.
    reading.Point.Easting = (static_cast<double>(column) + 1) * kSquare + e + scale / 2;
    reading.Band = band;
    reading.Digits = static_cast<int>(half);
    // The band tells which 2000 km cycle of rows is meant: the one whose square lies in it.
    const double offset = row * kSquare + n + scale / 2;
    for (int cycle = 0; cycle < 5; ++cycle) {
        reading.Point.Northing = offset + cycle * kRowCycle;
        double latitude = 0;
        double longitude = 0;
        WgsFromUtm(reading.Point, latitude, longitude);
        if (InUtmBand(band, latitude, scale)) {
            return reading;
        }
    }
    reading.Point = {};
    reading.Error = "čtverec MGRS " + Quoted(letters) + " neleží v šířkovém pásmu " +
                    Quoted(std::string(1, band));
    return reading;
}

}  // namespace quelbex
