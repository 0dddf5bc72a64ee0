/*
 * Checks the plane correction between the two Krovak coordinate pairs: its exact value at one
 * point, and that the inverse takes a grid of points over the country back to where they started.
 */
#include "transform/modified_krovak.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace quelbex {
namespace {

TEST(ModifiedPlane, AtThePolynomialsCentreMovesByTheConstantTermsAlone) {
    const PlanarPoint p = ToModifiedPlane({1089000.0, 654000.0});
    EXPECT_DOUBLE_EQ(p.X, 1089000.0 - 2.946529277E-02 + 5000000.0);
    EXPECT_DOUBLE_EQ(p.Y, 654000.0 - 2.515965696E-02 + 5000000.0);
}

TEST(ModifiedPlane, InverseUndoesTheCorrectionOverTheCountry) {
    double worst = 0;
    // Steps of 5000 are exact in a double, so both ends are visited: 71 by 111 points.
    for (double x = 900000; x <= 1250000; x += 5000) {
        for (double y = 400000; y <= 950000; y += 5000) {
            const PlanarPoint back = FromModifiedPlane(ToModifiedPlane({x, y}));
            worst = std::max({worst, std::abs(back.X - x), std::abs(back.Y - y)});
        }
    }
    EXPECT_LT(worst, 1e-5);  // m
}

}  // namespace
}  // namespace quelbex
