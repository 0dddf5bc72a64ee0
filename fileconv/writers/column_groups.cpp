/*
 * Formats the values of a converted point as result columns, with one writer function per column
 * group and one table per direction that ties each writer to its option flag, header names and
 * help. Callers get the tables as spans and call a row's Write through its function pointer; the
 * writers themselves never test the row's flag, so that choice is left to the caller. Each value
 * is preceded by a separator, so something such as the id has to stand before the first group. The
 * writers keep no state between calls and put their numbers out through PutFixed.
 */
#include "fileconv/writers/column_groups.h"

#include "fileconv/writers/fixed_point.h"
#include "transform/angle.h"
#include "transform/utm.h"

namespace quelbex {

namespace {

// A template so that double and Extended values each reach their own PutFixed overload, with no
// narrowing on the way. The default of six decimals serves the forward groups; the way back passes
// its own count.
template <class Number>
void PutTwo(ResultOutput& output, char separator, Number first, Number second, int decimals = 6) {
    output.Put(separator);
    PutFixed(output, first, decimals);
    output.Put(separator);
    PutFixed(output, second, decimals);
}

// The way back: degrees to nine decimals (about 0.1 mm), metres to three.
constexpr int kDegreeDecimals = 9;
// Shared by UTM, both heights and the way back's planar pair; forward planar values keep PutTwo's
// six decimals.
constexpr int kMetreDecimals = 3;

void WritePlanar(ResultOutput& output, const PointConversion& c, const OutputOptions& options) {
    // Only the sign changes, not the order: a KrovakX of 1040000.5 is written as -1040000.500000
    // with ThirdQuadrant set.
    const double sign = options.ThirdQuadrant ? -1.0 : 1.0;
    PutTwo(output, options.Separator, sign * c.KrovakX, sign * c.KrovakY);
}

void WriteGeographic(ResultOutput& output, const PointConversion& c, const OutputOptions& options) {
    // formatted from the extended result, not rounded to a double first
    PutTwo(output, options.Separator, RadiansToDegrees(c.LonBessel), RadiansToDegrees(c.LatBessel));
}

void WriteWgs(ResultOutput& output, const PointConversion& c, const OutputOptions& options) {
    // These are written as they stand, already in degrees, whereas the way back holds its WGS84
    // result in radians and converts it first.
    PutTwo(output, options.Separator, c.LonWgs, c.LatWgs);
}

// The input's point as a UTM grid reference in its own zone: the zone with its band, easting
// and northing to the millimetre. Beyond the bands (80 deg S .. 84 deg N) the three are empty:
// the polar caps have a grid of their own.
void WriteUtm(ResultOutput& output, const PointConversion& c, const OutputOptions& options) {
    const char band = UtmBandOf(c.LatWgs);
    output.Put(options.Separator);
    // Three separators with nothing between them keep the three columns in place, so a height
    // column after them still lines up with its header.
    if (band == 0) {
        output.Put(options.Separator);
        output.Put(options.Separator);
        return;
    }
    const UtmPoint utm = UtmFromWgs(c.LatWgs, c.LonWgs);
    const char zone[] = {static_cast<char>('0' + utm.Zone / 10),
                         static_cast<char>('0' + utm.Zone % 10), band};
    // The array has no terminating zero, hence the explicit lengths. Zone 33 with band U gives
    // "33U"; zone 7 skips the leading '0' and gives "7U".
    output.Put(utm.Zone < 10 ? std::string_view(zone + 1, 2) : std::string_view(zone, 3));
    output.Put(options.Separator);
    PutFixed(output, utm.Easting, kMetreDecimals);
    output.Put(options.Separator);
    PutFixed(output, utm.Northing, kMetreDecimals);
}

// Only with heights: their conversion is the ČÚZK method's, three decimals (a millimetre).
void WriteHeightBpv(ResultOutput& output, const PointConversion& c, const OutputOptions& options) {
    output.Put(options.Separator);
    PutFixed(output, c.HeightBpv, kMetreDecimals);
}

// Row order is column order. The non-empty header names must match in number the values that Write
// puts out, or header and lines drift apart. The array size must equal the number of rows: a
// larger one compiles, but leaves a last row with null Chosen and Write pointers.
constexpr std::array<ColumnGroup, 5> kColumnGroups = {{
    {"planar",
     &OutputOptions::PlanarColumns,
     {"-xkrov", "-ykrov"},
     "rovinné S-JTSK: -xkrov, -ykrov (metry)",
     "CheckBox1",
     "Rovinné souřadnice S-JTSK",
     WritePlanar},
    {"geographic",
     &OutputOptions::GeographicColumns,
     {"ljtsk", "fijtsk"},
     "zeměpisné S-JTSK: ljtsk, fijtsk (stupně)",
     "CheckBox2",
     "Zeměpisné souřadnice S-JTSK",
     WriteGeographic},
    {"wgs",
     &OutputOptions::WgsColumns,
     {"lwgs84", "fiwgs84"},
     "původní WGS84: lwgs84, fiwgs84 (stupně)",
     "CheckBox3",
     "Původní souřadnice WGS84",
     WriteWgs},
    {"utm",
     &OutputOptions::UtmColumns,
     {"zonautm", "eutm", "nutm"},
     "WGS84 jako UTM: zonautm (zóna s pásmem), eutm, nutm (metry)",
     "",
     "",
     WriteUtm},
    {"height",
     &OutputOptions::HeightColumn,
     {"Hbpv", ""},
     "normální výška H v Bpv (metry; jen s --heights)",
     "",
     "",
     WriteHeightBpv},
}};

void WriteInverseWgs(ResultOutput& output, const InverseConversion& c,
                     const OutputOptions& options) {
    PutTwo(output, options.Separator, RadiansToDegrees(c.LonWgs), RadiansToDegrees(c.LatWgs),
           kDegreeDecimals);
}

void WriteInverseGeographic(ResultOutput& output, const InverseConversion& c,
                            const OutputOptions& options) {
    PutTwo(output, options.Separator, RadiansToDegrees(c.LonBessel), RadiansToDegrees(c.LatBessel),
           kDegreeDecimals);
}

void WriteInversePlanar(ResultOutput& output, const InverseConversion& c,
                        const OutputOptions& options) {
    // Unlike WritePlanar, this ignores ThirdQuadrant and takes only the separator from the
    // options.
    PutTwo(output, options.Separator, c.KrovakX, c.KrovakY, kMetreDecimals);
}

void WriteInverseHeight(ResultOutput& output, const InverseConversion& c,
                        const OutputOptions& options) {
    output.Put(options.Separator);
    PutFixed(output, c.HeightEtrs, kMetreDecimals);
}

// WGS84 first: with it alone the result is an ASCII point file (id, longitude, latitude, rest).
constexpr std::array<InverseColumnGroup, 4> kInverseColumnGroups = {{
    {"wgs",
     &OutputOptions::InverseWgsColumns,
     {"lwgs84", "fiwgs84"},
     "WGS84: lwgs84, fiwgs84 (stupně)",
     "ZCheckWgs",
     "WGS84",
     WriteInverseWgs},
    {"geographic",
     &OutputOptions::InverseGeographicColumns,
     {"ljtsk", "fijtsk"},
     "zeměpisné S-JTSK: ljtsk, fijtsk (stupně)",
     "ZCheckGeographic",
     "Zeměpisné S-JTSK",
     WriteInverseGeographic},
    {"planar",
     &OutputOptions::InversePlanarColumns,
     {"xkrov", "ykrov"},
     "rovinné S-JTSK: xkrov, ykrov (metry)",
     "ZCheckPlanar",
     "Rovinné S-JTSK",
     WriteInversePlanar},
    {"height",
     &OutputOptions::InverseHeightColumn,
     {"hetrs", ""},
     "elipsoidická výška h v ETRS89 (metry; jen s --heights)",
     "",
     "",
     WriteInverseHeight},
}};

}  // namespace

// The span views a constant with static storage, so callers may keep it for the whole run.
std::span<const ColumnGroup> ColumnGroups() {
    return kColumnGroups;
}

std::span<const InverseColumnGroup> InverseColumnGroups() {
    return kInverseColumnGroups;
}

}  // namespace quelbex
