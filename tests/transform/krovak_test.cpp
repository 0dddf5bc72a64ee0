#include "transform/krovak.h"

#include <gtest/gtest.h>

#include "transform/angle.h"

namespace quelbex {
namespace {

double Degrees(double d, double m, double s) {
    return static_cast<double>(DmsToDegrees(d, m, s));
}

struct KrovakExample {
    double lat, lon;  // Bessel, degrees
    double x, y;      // metres, within 1 mm
};

const KrovakExample kExamples[] = {
    {Degrees(50, 12, 32.442), Degrees(16, 50, 59.179), 1050538.6308, 568990.9954},
    {49.5, Degrees(24, 50, 0), 1159048.1595, 0.0},
    {49.5, 25.5, 1158838.7380, -48291.5771},
    {50.4664986596, 14.3997449967, 1001120.1679, 738666.7818},
};

TEST(BesselToKrovak, ReproducesTheWorkedExamples) {
    for (const KrovakExample& e : kExamples) {
        SCOPED_TRACE(testing::Message() << e.lat << ", " << e.lon);
        const PlanarPoint p = BesselToKrovak(DegreesToRadians(e.lat), DegreesToRadians(e.lon));
        EXPECT_NEAR(p.X, e.x, 1e-3);
        EXPECT_NEAR(p.Y, e.y, 1e-3);
    }
}

TEST(BesselToKrovak, WestingChangesSignAtThePolesMeridian) {
    const double lat = DegreesToRadians(49.5);
    EXPECT_GT(BesselToKrovak(lat, DegreesToRadians(24.8)).Y, 0);
    EXPECT_LT(BesselToKrovak(lat, DegreesToRadians(24.9)).Y, 0);
}

TEST(BesselToKrovak, XGrowsSouthAndYGrowsWest) {
    const PlanarPoint base = BesselToKrovak(DegreesToRadians(50), DegreesToRadians(15));
    const PlanarPoint south = BesselToKrovak(DegreesToRadians(49.9), DegreesToRadians(15));
    const PlanarPoint west = BesselToKrovak(DegreesToRadians(50), DegreesToRadians(14.9));
    EXPECT_GT(south.X, base.X);
    EXPECT_GT(west.Y, base.Y);
}

TEST(BesselToKrovak, PolesDoNotTrap) {
    BesselToKrovak(DegreesToRadians(90), 0);
    BesselToKrovak(DegreesToRadians(-90), 0);
    SUCCEED();
}

}  // namespace
}  // namespace quelbex
