#include "transform/height_grid.h"

#include <cmath>

namespace quelbex {
namespace {

// The cell along one axis and the position in it (0..1), for a position `index` in node units;
// false off the grid (NaN included). On the last node: the end of the last cell.
bool Cell(double index, int nodes, int& cell, double& fraction) {
    if (!(index >= 0 && index <= nodes - 1)) {
        return false;
    }
    cell = static_cast<int>(index);  // floor, index >= 0
    if (cell == nodes - 1) {
        cell = nodes - 2;
    }
    fraction = index - cell;
    return true;
}

}  // namespace

std::optional<double> InterpolateHeight(const HeightGrid& grid, double latitude, double longitude) {
    int column = 0, row = 0;
    double x = 0, y = 0;
    if (!Cell((longitude - grid.WestLongitude) / grid.EastSpacing, grid.Columns, column, x) ||
        !Cell((latitude - grid.SouthLatitude) / grid.NorthSpacing, grid.Rows, row, y)) {
        return std::nullopt;
    }
    const float* south = grid.Nodes + static_cast<long>(row) * grid.Columns + column;
    const float* north = south + grid.Columns;
    const double height = (1 - x) * (1 - y) * south[0] + x * (1 - y) * south[1] +
                          (1 - x) * y * north[0] + x * y * north[1];
    if (std::isnan(height)) {
        return std::nullopt;  // a node without a value: no height is made up
    }
    return height;
}

}  // namespace quelbex
