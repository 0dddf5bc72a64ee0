#include "transform/krovak.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/transform/example_table.h"
#include "transform/angle.h"

namespace quelbex {
namespace {

TEST(BesselToKrovak, ReproducesTheWorkedExamples) {
    const testing::ExampleTable table("krovak.tsv");
    for (const auto& e : table.Rows()) {
        const double lat =
            static_cast<double>(DmsToDegrees(e.at("lat_d"), e.at("lat_m"), e.at("lat_s")));
        const double lon =
            static_cast<double>(DmsToDegrees(e.at("lon_d"), e.at("lon_m"), e.at("lon_s")));
        SCOPED_TRACE(::testing::Message() << lat << ", " << lon);
        const PlanarPoint p = BesselToKrovak(DegreesToRadians(lat), DegreesToRadians(lon));
        EXPECT_NEAR(p.X, e.at("X"), 1e-3);
        EXPECT_NEAR(p.Y, e.at("Y"), 1e-3);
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

TEST(BesselToKrovak, GivesNaNAtTheEllipsoidsPoles) {
    for (double latitude : {90.0, -90.0}) {
        const PlanarPoint p = BesselToKrovak(DegreesToRadians(latitude), 0);
        EXPECT_TRUE(std::isnan(p.X)) << latitude;
        EXPECT_TRUE(std::isnan(p.Y)) << latitude;
    }
}

}  // namespace
}  // namespace quelbex
