#include "transform/offset_grid.h"

#include <cmath>

namespace quelbex {
namespace {

// The first of the three nodes used along one axis and the position t (0..2) of the point
// from it, for a position `index` in node units; false off the grid (NaN included).
bool Window(double index, int nodes, int& first, double& t) {
    if (!(index >= 0 && index <= nodes - 1)) {
        return false;
    }
    int cell = static_cast<int>(index);  // floor, index >= 0
    if (cell == nodes - 1) {
        cell = nodes - 2;  // on the last node: the end of the last cell
    }
    const double fraction = index - cell;
    first = cell;
    if ((fraction <= 0.5 && cell > 0) || cell == nodes - 2) {
        first = cell - 1;
    }
    t = index - first;
    return true;
}

// The quadratic through f0, f1, f2 at 0, 1, 2, evaluated at t.
double Quadratic(double f0, double f1, double f2, double t) {
    return f0 + t * (f1 - f0) + t * (t - 1) / 2 * (f2 - 2 * f1 + f0);
}

}  // namespace

std::optional<GridWindow> InterpolationWindow(const OffsetGrid& grid, double east, double north) {
    GridWindow w{};
    if (!Window((east - grid.WestEasting) / grid.EastSpacing, grid.Columns, w.Column, w.East) ||
        !Window((north - grid.SouthNorthing) / grid.NorthSpacing, grid.Rows, w.Row, w.North)) {
        return std::nullopt;
    }
    return w;
}

std::optional<PlanarOffset> InterpolateOffset(const OffsetGrid& grid, double east, double north) {
    const std::optional<GridWindow> w = InterpolationWindow(grid, east, north);
    if (!w) {
        return std::nullopt;
    }
    const int column = w->Column, row = w->Row;
    const double te = w->East, tn = w->North;
    double rowEast[3], rowNorth[3];
    for (int r = 0; r < 3; ++r) {
        const GridOffset* n = grid.Nodes + static_cast<long>(row + r) * grid.Columns + column;
        rowEast[r] = Quadratic(n[0].East, n[1].East, n[2].East, te);
        rowNorth[r] = Quadratic(n[0].North, n[1].North, n[2].North, te);
    }
    const PlanarOffset offset{Quadratic(rowEast[0], rowEast[1], rowEast[2], tn),
                              Quadratic(rowNorth[0], rowNorth[1], rowNorth[2], tn)};
    // Every one of the nine nodes enters both sums, so a node without a value (NaN) makes the
    // result NaN: that is the test for "outside".
    if (std::isnan(offset.East) || std::isnan(offset.North)) {
        return std::nullopt;
    }
    return offset;
}

std::optional<PlanarPoint> SjtskToSjtsk05(const OffsetGrid& grid, PlanarPoint sjtsk) {
    const double east = -sjtsk.Y;
    const double north = -sjtsk.X;
    const std::optional<PlanarOffset> offset = InterpolateOffset(grid, east, north);
    if (!offset) {
        return std::nullopt;
    }
    return PlanarPoint{-(north + offset->North + grid.NorthConstant),
                       -(east + offset->East + grid.EastConstant)};
}

std::optional<PlanarPoint> Sjtsk05ToSjtsk(const OffsetGrid& grid, PlanarPoint sjtsk05) {
    const double east = -sjtsk05.Y - grid.EastConstant;
    const double north = -sjtsk05.X - grid.NorthConstant;
    const std::optional<PlanarOffset> offset = InterpolateOffset(grid, east, north);
    if (!offset) {
        return std::nullopt;
    }
    return PlanarPoint{-(north - offset->North), -(east - offset->East)};
}

}  // namespace quelbex
