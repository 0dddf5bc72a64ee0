// The table as compiled into the program: what the shipped file says about itself.
#include "transform/cuzk_table.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quelbex {
namespace {

TEST(CuzkTable, HasTheShippedFilesGridAndConstants) {
    EXPECT_EQ(kCuzkTable.Columns, 241);
    EXPECT_EQ(kCuzkTable.Rows, 152);
    EXPECT_EQ(kCuzkTable.EastSpacing, 2000.0);
    EXPECT_EQ(kCuzkTable.NorthSpacing, 2000.0);
    // Values belong to the nodes: the north-west node at E -908000, N -930000.
    EXPECT_EQ(kCuzkTable.WestEasting, -908000.0);
    EXPECT_EQ(kCuzkTable.SouthNorthing, -930000.0 - 151 * 2000.0);
    EXPECT_EQ(kCuzkTable.EastConstant, -5000000.0);
    EXPECT_EQ(kCuzkTable.NorthConstant, -5000000.0);
}

TEST(CuzkTable, HoldsValuesWithinFourDecimetresInsideTheCountryOnly) {
    int withValue = 0;
    float largest = 0;
    for (int i = 0; i < kCuzkTable.Columns * kCuzkTable.Rows; ++i) {
        const GridOffset& n = kCuzkTable.Nodes[i];
        ASSERT_EQ(std::isnan(n.East), std::isnan(n.North)) << i;
        if (!std::isnan(n.East)) {
            ++withValue;
            largest = std::max({largest, std::abs(n.East), std::abs(n.North)});
        }
    }
    EXPECT_EQ(withValue, 23419);
    EXPECT_LE(largest, 0.41f);
    EXPECT_GT(largest, 0.3f);
}

}  // namespace
}  // namespace quelbex
