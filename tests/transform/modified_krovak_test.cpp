#include "transform/modified_krovak.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "transform/angle.h"

namespace quelbex {
namespace {

TEST(ModifiedPlane, AtThePolynomialsCentreMovesByTheConstantTermsAlone) {
    const PlanarPoint p = ToModifiedPlane({1089000.0, 654000.0});
    EXPECT_DOUBLE_EQ(p.X, 1089000.0 - 2.946529277E-02 + 5000000.0);
    EXPECT_DOUBLE_EQ(p.Y, 654000.0 - 2.515965696E-02 + 5000000.0);
}

TEST(ModifiedPlane, ReproducesTheGuidanceNotesWorkedExample) {
    // EPSG Guidance Note 7-2, Krovak Modified: 50°12'32.442" N, 16°50'59.179" E on Bessel ->
    // X05 6050538.71 m, Y05 5568990.91 m (published to the centimetre).
    const PlanarPoint krovak =
        BesselToKrovak(DegreesToRadians(static_cast<double>(DmsToDegrees(50, 12, 32.442))),
                       DegreesToRadians(static_cast<double>(DmsToDegrees(16, 50, 59.179))));
    const PlanarPoint modified = ToModifiedPlane(krovak);
    EXPECT_NEAR(modified.X, 6050538.71, 0.005);
    EXPECT_NEAR(modified.Y, 5568990.91, 0.005);
}

TEST(ModifiedPlane, InverseUndoesTheCorrectionOverTheCountry) {
    double worst = 0;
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
