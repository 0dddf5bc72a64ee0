// The bilinear interpolation of a height grid, and the quasigeoid CR-2005 as compiled into the
// program: what the shipped file says about itself.
#include "transform/height_grid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "transform/quasigeoid.h"

namespace quelbex {
namespace {

constexpr float kNone = std::numeric_limits<float>::quiet_NaN();

// 3 columns from 10 deg E every 0.5 deg, 3 rows from 40 deg N every 0.25 deg; one node without
// a value in the north-east corner.
constexpr float kNodes[] = {
    1,  2,  3,      // 40.00 N
    11, 12, 13,     // 40.25 N
    21, 22, kNone,  // 40.50 N
};
constexpr HeightGrid kGrid{3, 3, 10.0, 40.0, 0.5, 0.25, kNodes};

TEST(InterpolateHeight, IsBilinearBetweenTheFourSurroundingNodes) {
    const struct {
        double lat, lon, height;
    } cases[] = {
        {40.0, 10.0, 1},        // the south-west corner node
        {40.25, 10.0, 11},      // a node of the west edge
        {40.0, 11.0, 3},        // the south-east corner node: the end of the last cell
        {40.125, 10.25, 6.5},   // the middle of a cell: the mean of its four nodes
        {40.0625, 10.75, 5.0},  // a quarter up, half across: 2.5 + 0.25 * 10
        {40.5, 10.25, 21.5},    // on the north edge, between two nodes
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.lat << ", " << c.lon);
        const std::optional<double> h = InterpolateHeight(kGrid, c.lat, c.lon);
        ASSERT_TRUE(h);
        EXPECT_NEAR(*h, c.height, 1e-12);
    }
}

TEST(InterpolateHeight, GivesNothingOffTheNodesOrNextToANodeWithoutValue) {
    const double outside[][2] = {
        {39.99, 10.5},        {40.51, 10.5},
        {40.2, 9.99},         {40.2, 11.01},  // beyond each edge
        {40.4, 10.8},                         // the cell of the empty node
        {std::nan(""), 10.5}, {40.2, std::nan("")},
    };
    for (const auto& p : outside) {
        EXPECT_FALSE(InterpolateHeight(kGrid, p[0], p[1])) << p[0] << ", " << p[1];
    }
}

TEST(Quasigeoid, HasTheShippedFilesGrid) {
    EXPECT_EQ(kQuasigeoid.Columns, 306);
    EXPECT_EQ(kQuasigeoid.Rows, 175);
    EXPECT_NEAR(kQuasigeoid.WestLongitude, 11.70, 1e-12);
    EXPECT_NEAR(kQuasigeoid.SouthLatitude, 48.30, 1e-9);
    EXPECT_NEAR(kQuasigeoid.EastSpacing, 0.025, 1e-15);
    EXPECT_NEAR(kQuasigeoid.NorthSpacing, 1.0 / 60, 1e-11);
    EXPECT_NEAR(kQuasigeoid.WestLongitude + 305 * kQuasigeoid.EastSpacing, 19.325, 1e-9);
    EXPECT_NEAR(kQuasigeoid.SouthLatitude + 174 * kQuasigeoid.NorthSpacing, 51.20, 1e-9);
    const float* end = kQuasigeoid.Nodes + kQuasigeoid.Columns * kQuasigeoid.Rows;
    EXPECT_TRUE(std::none_of(kQuasigeoid.Nodes, end, [](float n) { return std::isnan(n); }));
    const auto [low, high] = std::minmax_element(kQuasigeoid.Nodes, end);
    EXPECT_NEAR(*low, 36.776f, 0.001f);
    EXPECT_NEAR(*high, 47.544f, 0.001f);
}

TEST(Quasigeoid, GivesThePublishedHeightOnANode) {
    // The published check: 50 deg N, 15 deg E lies on a node with N = 44.438 m.
    const std::optional<double> n = InterpolateHeight(kQuasigeoid, 50.0, 15.0);
    ASSERT_TRUE(n);
    EXPECT_NEAR(*n, 44.438, 1e-4);
}

}  // namespace
}  // namespace quelbex
