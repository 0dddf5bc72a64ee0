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

namespace {

// Where the forward direction (Sjtsk05ToSjtsk) looks the offsets up for the S-JTSK point
// (east, north): a point `at` with at - offset(at) = (east, north) whose window has every value,
// found by the fixed-point rounds at = (east, north) + offset(at) from starts around the point
// (such a point lies within the largest offset, 0.41 m, of it; each round shrinks the error by
// the offsets' slope, below 1e-5). A round that leaves the table is taken back by halves to its
// last point inside: so a point that lies on the table's very edge is found too. Empty if there
// is none: no point of the table reaches (east, north).
std::optional<PlanarOffset> ReachingLookup(const OffsetGrid& grid, double east, double north) {
    constexpr double kStep = 0.45;     // m, beyond the largest offset
    constexpr double kReached = 1e-7;  // m, a twentieth of the method's own accuracy
    const auto reaches = [&](double atEast, double atNorth, const PlanarOffset& offset) {
        return std::abs((atEast - offset.East) - east) <= kReached &&
               std::abs((atNorth - offset.North) - north) <= kReached;
    };
    for (const double dNorth : {0.0, -kStep, kStep}) {
        for (const double dEast : {0.0, -kStep, kStep}) {
            double atEast = east + dEast, atNorth = north + dNorth;
            std::optional<PlanarOffset> offset = InterpolateOffset(grid, atEast, atNorth);
            // Inside the table two or three rounds; along its edge each round taken back by
            // halves gains at least a half.
            for (int round = 0; offset && round < 64; ++round) {
                if (reaches(atEast, atNorth, *offset)) {
                    return PlanarOffset{atEast, atNorth};
                }
                double nextEast = east + offset->East, nextNorth = north + offset->North;
                std::optional<PlanarOffset> next = InterpolateOffset(grid, nextEast, nextNorth);
                for (int half = 0; !next && half < 40; ++half) {
                    nextEast = (atEast + nextEast) / 2;
                    nextNorth = (atNorth + nextNorth) / 2;
                    next = InterpolateOffset(grid, nextEast, nextNorth);
                }
                if (nextEast == atEast && nextNorth == atNorth) {
                    break;  // no step left that stays in the table
                }
                atEast = nextEast;
                atNorth = nextNorth;
                offset = next;
            }
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<PlanarPoint> SjtskToSjtsk05(const OffsetGrid& grid, PlanarPoint sjtsk) {
    const double east = -sjtsk.Y;
    const double north = -sjtsk.X;
    // Inside the table the offsets at the S-JTSK point itself, in one step. At its edge, where the
    // forward direction would look them up somewhere without values (or here there are none), the
    // point the forward direction takes to this one, if any does: so that every point converted
    // forward converts back, and nothing no point reaches.
    const std::optional<PlanarOffset> offset = InterpolateOffset(grid, east, north);
    if (offset && InterpolateOffset(grid, east + offset->East, north + offset->North)) {
        return PlanarPoint{-(north + offset->North + grid.NorthConstant),
                           -(east + offset->East + grid.EastConstant)};
    }
    const std::optional<PlanarOffset> at = ReachingLookup(grid, east, north);
    if (!at) {
        return std::nullopt;
    }
    return PlanarPoint{-(at->North + grid.NorthConstant), -(at->East + grid.EastConstant)};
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
