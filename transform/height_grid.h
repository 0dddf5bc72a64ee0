// A regular grid of heights in geographic degrees, and its bilinear interpolation. The ČÚZK
// quasigeoid CR-2005 is one such grid: the height N of the quasigeoid above the ETRS89 ellipsoid,
// which turns an ellipsoidal height h into the normal height H = h - N (Baltic 1957, Bpv).
#pragma once

#include <optional>

namespace quelbex {

struct HeightGrid {
    int Columns;           // nodes along the longitude, at least 2
    int Rows;              // nodes along the latitude, at least 2
    double WestLongitude;  // deg, of the first column
    double SouthLatitude;  // deg, of the first row
    double EastSpacing;    // deg, between columns
    double NorthSpacing;   // deg, between rows
    const float* Nodes;    // m, Rows * Columns, row 0 southmost, each row from the west; NaN: none
};

// The height at (latitude, longitude) in degrees, metres: bilinear between the four surrounding
// nodes, as EPSG's "Geographic3D to GravityRelatedHeight" and PROJ's vgridshift interpolate.
// Empty off the nodes' extent (and for NaN) or where one of the four nodes has no value.
std::optional<double> InterpolateHeight(const HeightGrid& grid, double latitude, double longitude);

}  // namespace quelbex
