#include "transform/offset_grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace quelbex {
namespace {

constexpr float kNoValue = std::numeric_limits<float>::quiet_NaN();

// A small grid: nodes 10 m apart from (1000, 2000), offsets given by a function of the node.
struct TestGrid {
    std::vector<GridOffset> nodes;
    OffsetGrid grid;

    TestGrid(int columns, int rows, const std::function<GridOffset(int, int)>& value)
        : nodes(static_cast<std::size_t>(columns) * rows), grid{columns, rows, 1000.0, 2000.0, 10.0,
                                                                10.0,    0.0,  0.0,    nullptr} {
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) {
                nodes[static_cast<std::size_t>(r) * columns + c] = value(c, r);
            }
        }
        grid.Nodes = nodes.data();
    }
    void SetNoValue(int column, int row) {
        nodes[static_cast<std::size_t>(row) * grid.Columns + column] = {kNoValue, kNoValue};
    }
    // Position in node units -> metres.
    double East(double column) const { return grid.WestEasting + column * grid.EastSpacing; }
    double North(double row) const { return grid.SouthNorthing + row * grid.NorthSpacing; }
};

TEST(InterpolateOffset, IsExactForASurfaceQuadraticAlongEachAxis) {
    // Biquadratic interpolation reproduces any product of quadratics, whichever window it uses.
    const auto surface = [](double c, double r) {
        return GridOffset{static_cast<float>((1 + c - 0.25 * c * c) * (2 - r + 0.125 * r * r)),
                          static_cast<float>(0.5 * c * r - 0.25 * r * r)};
    };
    TestGrid t(7, 6, [&](int c, int r) { return surface(c, r); });
    for (double c = 0; c <= 6; c += 0.125) {
        for (double r = 0; r <= 5; r += 0.125) {
            const auto offset = InterpolateOffset(t.grid, t.East(c), t.North(r));
            ASSERT_TRUE(offset) << c << ", " << r;
            EXPECT_NEAR(offset->East, (1 + c - 0.25 * c * c) * (2 - r + 0.125 * r * r), 1e-12);
            EXPECT_NEAR(offset->North, 0.5 * c * r - 0.25 * r * r, 1e-12);
        }
    }
}

TEST(InterpolateOffset, FitsAParabolaThroughThreeNodesNotAStraightLine) {
    // Values 0, 1, 0 along the easting: halfway between the first two nodes the parabola gives
    // 0.75 where a straight line would give 0.5.
    TestGrid t(3, 3, [](int c, int) { return GridOffset{c == 1 ? 1.0f : 0.0f, 0.0f}; });
    const auto offset = InterpolateOffset(t.grid, t.East(0.5), t.North(1));
    ASSERT_TRUE(offset);
    EXPECT_DOUBLE_EQ(offset->East, 0.75);
    EXPECT_DOUBLE_EQ(offset->North, 0.0);
}

// Which three columns a point uses shows in which points a missing node at column 4 refuses.
struct WindowCase {
    double column;  // position in node units along the easting
    bool refused;   // the window includes column 4
};

// 8 columns (cells 0..6). Window: from the cell's first node, or one earlier in the first half
// of a cell (not the first cell) and in the last cell.
const WindowCase kWindowCases[] = {
    {0.0, false},    // first node: columns 0..2
    {0.4, false},    // first cell, first half: still 0..2
    {1.9, false},    // cell 1, second half: 1..3
    {2.5, false},    // cell 2, exactly half: 1..3
    {2.5001, true},  // cell 2, second half: 2..4
    {3.0, true},     // on node 3: first half of cell 3, 2..4
    {5.5, true},     // cell 5, half: 4..6
    {5.6, false},    // cell 5, second half: 5..7
    {6.2, false},    // last cell: 5..7
    {6.9, false},    // last cell: 5..7
    {7.0, false},    // last node: 5..7
};

TEST(InterpolateOffset, ChoosesItsThreeNodesAlongEachAxisByTheHalfOfTheCell) {
    TestGrid alongEast(8, 3, [](int, int) { return GridOffset{0.1f, 0.2f}; });
    alongEast.SetNoValue(4, 1);
    TestGrid alongNorth(3, 8, [](int, int) { return GridOffset{0.1f, 0.2f}; });
    alongNorth.SetNoValue(1, 4);
    for (const WindowCase& w : kWindowCases) {
        SCOPED_TRACE(w.column);
        EXPECT_EQ(!InterpolateOffset(alongEast.grid, alongEast.East(w.column), alongEast.North(1)),
                  w.refused);
        EXPECT_EQ(
            !InterpolateOffset(alongNorth.grid, alongNorth.East(1), alongNorth.North(w.column)),
            w.refused);
    }
}

TEST(InterpolateOffset, RefusesAPointWhoseWindowHoldsAnyNodeWithoutValue) {
    // The point (2.7, 2.7) uses columns and rows 2..4.
    for (int c = 1; c <= 5; ++c) {
        for (int r = 1; r <= 5; ++r) {
            TestGrid t(7, 7, [](int, int) { return GridOffset{0.1f, 0.2f}; });
            t.SetNoValue(c, r);
            const bool inWindow = c >= 2 && c <= 4 && r >= 2 && r <= 4;
            EXPECT_EQ(!InterpolateOffset(t.grid, t.East(2.7), t.North(2.7)), inWindow)
                << c << ", " << r;
        }
    }
}

TEST(InterpolateOffset, RefusesPointsOffTheGridAndNotANumber) {
    TestGrid t(4, 4, [](int, int) { return GridOffset{0.1f, 0.2f}; });
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const double off[][2] = {{-0.001, 1}, {3.001, 1}, {1, -0.001}, {1, 3.001},
                             {nan, 1},    {1, nan},   {inf, 1},    {1, -inf}};
    for (const auto& p : off) {
        EXPECT_FALSE(InterpolateOffset(t.grid, t.East(p[0]), t.North(p[1])))
            << p[0] << ", " << p[1];
    }
    const double corners[][2] = {{0, 0}, {3, 0}, {0, 3}, {3, 3}};
    for (const auto& p : corners) {
        EXPECT_TRUE(InterpolateOffset(t.grid, t.East(p[0]), t.North(p[1]))) << p[0] << ", " << p[1];
    }
}

TEST(OffsetGridUse, AddsTheOffsetsAndConstantsInTheEastNorthAxes) {
    // East = -Y, North = -X: an east offset of +0.25 m lowers the westing by 0.25 m.
    std::vector<GridOffset> nodes(9, GridOffset{0.25f, -0.5f});
    const OffsetGrid grid{3,    3,          -700010.0,  -1000010.0,  10.0,
                          10.0, -5000000.0, -5000000.0, nodes.data()};
    const PlanarPoint sjtsk{1000000.0, 700000.0};
    const auto sjtsk05 = SjtskToSjtsk05(grid, sjtsk);
    ASSERT_TRUE(sjtsk05);
    EXPECT_DOUBLE_EQ(sjtsk05->X, 6000000.5);
    EXPECT_DOUBLE_EQ(sjtsk05->Y, 5699999.75);
    const auto back = Sjtsk05ToSjtsk(grid, *sjtsk05);
    ASSERT_TRUE(back);
    EXPECT_DOUBLE_EQ(back->X, sjtsk.X);
    EXPECT_DOUBLE_EQ(back->Y, sjtsk.Y);
    EXPECT_FALSE(SjtskToSjtsk05(grid, {1000000.0, 700020.1}));
    EXPECT_FALSE(Sjtsk05ToSjtsk(grid, {6000000.0, 5700020.1}));
}

}  // namespace
}  // namespace quelbex
