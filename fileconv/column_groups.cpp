/*
 * Ties each column group's name, option flag, headers and writer together in one constant table. A
 * writer takes its two values from the conversion and hands them to PutTwo, which puts the
 * separator before each, so groups can follow one another on a line without knowing their
 * neighbours.
 */
#include "fileconv/column_groups.h"

#include "fileconv/fixed_point.h"
#include "transform/angle.h"

namespace quelbex {

namespace {

// Number is deduced from both values, which must share a type; this lets extended results reach
// PutFixed without narrowing.
template <class Number>
void PutTwo(ResultOutput& output, char separator, Number first, Number second) {
    output.Put(separator);
    PutFixed(output, first);
    output.Put(separator);
    PutFixed(output, second);
}

void WritePlanar(ResultOutput& output, const PointConversion& c, const OutputOptions& options) {
    // Both coordinates change sign together: 1000 is written as -1000 when ThirdQuadrant is set.
    const double sign = options.ThirdQuadrant ? -1.0 : 1.0;
    PutTwo(output, options.Separator, sign * c.KrovakX, sign * c.KrovakY);
}

void WriteGeographic(ResultOutput& output, const PointConversion& c, const OutputOptions& options) {
    // formatted from the extended result, not rounded to a double first
    PutTwo(output, options.Separator, RadiansToDegrees(c.LonBessel), RadiansToDegrees(c.LatBessel));
}

void WriteWgs(ResultOutput& output, const PointConversion& c, const OutputOptions& options) {
    // Already in degrees, so no conversion here.
    PutTwo(output, options.Separator, c.LonWgs, c.LatWgs);
}

// Headers must keep the order in which the row's writer puts its values, longitude before
// latitude.
constexpr std::array<ColumnGroup, 3> kColumnGroups = {{
    {"planar",
     &OutputOptions::PlanarColumns,
     {"-xkrov", "-ykrov"},
     "rovinné S-JTSK: -xkrov, -ykrov (metry)",
     WritePlanar},
    {"geographic",
     &OutputOptions::GeographicColumns,
     {"ljtsk", "fijtsk"},
     "zeměpisné S-JTSK: ljtsk, fijtsk (stupně)",
     WriteGeographic},
    {"wgs",
     &OutputOptions::WgsColumns,
     {"lwgs84", "fiwgs84"},
     "původní WGS84: lwgs84, fiwgs84 (stupně)",
     WriteWgs},
}};

}  // namespace

std::span<const ColumnGroup> ColumnGroups() {
    return kColumnGroups;
}

}  // namespace quelbex
