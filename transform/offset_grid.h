// A regular grid of planar offsets in the east-north axes of S-JTSK (E = -Y, N = -X of the
// Křovák westing Y and southing X), and its biquadratic interpolation. The ČÚZK correction table
// is one such grid; it takes S-JTSK to S-JTSK/05 and, used backwards, S-JTSK/05 to S-JTSK.
#pragma once

#include <optional>

#include "transform/krovak.h"

namespace quelbex {

// Offsets of one node, metres. NaN in both marks a node without a value (outside the country).
// float because the table is published in float32; widening to double is exact.
struct GridOffset {
    float East;
    float North;
};

struct OffsetGrid {
    int Columns;              // nodes along the easting, at least 3
    int Rows;                 // nodes along the northing, at least 3
    double WestEasting;       // m, easting of the first column
    double SouthNorthing;     // m, northing of the first row
    double EastSpacing;       // m, between columns
    double NorthSpacing;      // m, between rows
    double EastConstant;      // m, added to every interpolated east offset
    double NorthConstant;     // m, added to every interpolated north offset
    const GridOffset* Nodes;  // Rows * Columns, row 0 southmost, each row from the west
};

struct PlanarOffset {
    double East;   // m
    double North;  // m
};

// The nine nodes an interpolation at (east, north) uses: the south-west one of them, and the
// point's position from it in node spacings (0..2 along each axis). Along each axis the
// fraction is counted from the node with the smaller coordinate; the window starts one node
// before that node when the point lies in the first half of its cell (not in the first cell) or
// in the grid's last cell. Empty off the grid (and for NaN).
struct GridWindow {
    int Column;    // first of the three columns
    int Row;       // first of the three rows
    double East;   // position from that column, in node spacings
    double North;  // position from that row, in node spacings
};
std::optional<GridWindow> InterpolationWindow(const OffsetGrid& grid, double east, double north);

// The offsets at (east, north), metres, without the constants: through the values f0, f1, f2
// at t = 0, 1, 2 of the window the quadratic f0 + t (f1 - f0) + t (t - 1) / 2 (f2 - 2 f1 + f0)
// is taken, first along the easting in each of the three rows, then along the northing (NOAA
// Technical Memorandum NOS NGS 84). Empty where the point lies off the grid or any of the nine
// nodes has no value: such a point is outside the table, and no value is made up for it.
// Exact for a surface quadratic along each axis. Where the window moves (half-way between
// nodes) the result jumps by the third differences of the nodes: up to 2.9 cm in the ČÚZK table.
std::optional<PlanarOffset> InterpolateOffset(const OffsetGrid& grid, double east, double north);

// The table's own direction: S-JTSK X, Y -> S-JTSK/05 X05, Y05 (southing and westing, metres;
// X05, Y05 with their false origin of 5,000,000 m, which the ČÚZK table's constants carry).
// Inside the table the offsets are looked up at the S-JTSK point itself. Where that, or the
// point it gives, lies beyond the table's edge, the result is the S-JTSK/05 point that
// Sjtsk05ToSjtsk takes to this pair (to 1e-7 m) if there is one: every pair the forward
// direction gives converts back, and a pair no point of the table reaches is refused. Empty
// outside the table.
std::optional<PlanarPoint> SjtskToSjtsk05(const OffsetGrid& grid, PlanarPoint sjtsk);

// Backwards: S-JTSK/05 X05, Y05 -> S-JTSK X, Y in one step, p = q - offset(q), the offsets
// looked up at the S-JTSK/05 point itself (the offsets are at most 0.41 m). Where p and q share
// their interpolation window, SjtskToSjtsk05 takes p back to q within micrometres; within 0.41 m
// of the lines where the window moves, the two directions differ by the jump there, up to 2 cm
// in the ČÚZK table (35 of 448,725 points of a 0.005 degree grid over it differ by more than
// 10 micrometres). Empty outside the table.
std::optional<PlanarPoint> Sjtsk05ToSjtsk(const OffsetGrid& grid, PlanarPoint sjtsk05);

}  // namespace quelbex
