/*
 * Checks the Krovak projection in both directions between Bessel latitude and longitude in radians
 * and a planar pair in metres. The forward half compares it with tabulated examples and pins the
 * signs and directions of the axes. The inverse half compares it with known pairs, then feeds each
 * function's output to the other over a grid. Input that has no image must come out as NaN in both
 * members.
 */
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
        // Names the row in a failure message; the EXPECT checks below let the loop go on to the
        // remaining rows.
        SCOPED_TRACE(::testing::Message() << lat << ", " << lon);
        const PlanarPoint p = BesselToKrovak(DegreesToRadians(lat), DegreesToRadians(lon));
        EXPECT_NEAR(p.X, e.at("X"), 1e-3);
        EXPECT_NEAR(p.Y, e.at("Y"), 1e-3);
    }
}

// The meridian where Y is zero is 24°50′, or 24.8333 degrees, so 24.8 falls just west of it and
// 24.9 just east.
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

double Degrees(double d, double m, double s) {
    return static_cast<double>(DmsToDegrees(d, m, s));
}

// The published Krovak example (EPSG Guidance Note 7-2): X 1050538.64, Y 568991.00 m is
// 50 deg 12' 32.442" N, 16 deg 50' 59.179" E on Bessel 1841, stated to 0.001" (3 cm); the way
// back lands within 1 cm of it (9.6 mm south, 3.6 mm west). The other rows are the forward examples
// above, whose angles and metres are stated to 0.1 mm.
struct InverseExample {
    double x, y;      // metres
    double lat, lon;  // Bessel, degrees
    double metres;    // tolerance on the ground
};

const InverseExample kInverseExamples[] = {
    {1050538.64, 568991.00, Degrees(50, 12, 32.442), Degrees(16, 50, 59.179), 0.01},
    {1159048.1595, 0.0, 49.5, Degrees(24, 50, 0), 1e-4},
    {1158838.7380, -48291.5771, 49.5, 25.5, 1e-4},
    {1001120.1679, 738666.7818, 50.4664986596, 14.3997449967, 1e-4},
};

TEST(KrovakToBessel, ReproducesTheWorkedExamples) {
    for (const InverseExample& e : kInverseExamples) {
        SCOPED_TRACE(::testing::Message() << e.x << ", " << e.y);
        const Geographic g = KrovakToBessel(e.x, e.y);
        // Metres on the ground; the mean radius is good to 0.5 %, ample for these bounds.
        const double radius = 6.37e6;
        const double north = (g.Latitude - DegreesToRadians(e.lat)) * radius;
        // Meridians converge towards the pole, so a longitude difference shrinks by the cosine of
        // the latitude: at 50 degrees to about 0.64 of the same angle northwards. Without the
        // factor the east error would be overstated by half or more.
        const double east = (g.Longitude - DegreesToRadians(e.lon)) * radius * std::cos(g.Latitude);
        EXPECT_LT(std::abs(north), e.metres);
        EXPECT_LT(std::abs(east), e.metres);
    }
}

// Over the Czech Republic and Slovakia and well beyond: back and forth in both directions.
TEST(KrovakToBessel, UndoesBesselToKrovak) {
    double worstAngle = 0;
    double worstMetres = 0;
    // A step of 0.25 is exact in binary, so both loops reach their end values: 49 latitudes by 81
    // longitudes, 3969 points.
    for (double lat = 44; lat <= 56; lat += 0.25) {
        for (double lon = 8; lon <= 28; lon += 0.25) {
            const double phi = DegreesToRadians(lat);
            const double lambda = DegreesToRadians(lon);
            const PlanarPoint p = BesselToKrovak(phi, lambda);
            const Geographic g = KrovakToBessel(p.X, p.Y);
            worstAngle =
                std::max({worstAngle, std::abs(g.Latitude - phi), std::abs(g.Longitude - lambda)});
            // Projects the angles just found, not the starting ones, so the difference is the
            // round trip's error in metres. The two bounds agree: 1e-14 rad on a radius of 6.37e6
            // m is about 6.4e-8 m.
            const PlanarPoint again = BesselToKrovak(g.Latitude, g.Longitude);
            worstMetres = std::max({worstMetres, std::abs(again.X - p.X), std::abs(again.Y - p.Y)});
        }
    }
    EXPECT_LT(worstAngle, 1e-14);
    EXPECT_LT(worstMetres, 1e-7);
}

TEST(KrovakToBessel, GivesNaNWhereThereIsNoPoint) {
    // Covers the origin with either sign of zero, NaN or infinity in each place, and finite values
    // whose squares overflow a double.
    const double pairs[][2] = {{0, 0},          {-0.0, 0},        {NAN, 738666.0}, {1e6, NAN},
                               {INFINITY, 7e5}, {1e6, -INFINITY}, {1e300, 1e300}};
    for (const auto& pair : pairs) {
        const Geographic g = KrovakToBessel(pair[0], pair[1]);
        EXPECT_TRUE(std::isnan(g.Latitude)) << pair[0] << ", " << pair[1];
        EXPECT_TRUE(std::isnan(g.Longitude)) << pair[0] << ", " << pair[1];
    }
}

// Runs all 81 ordered pairs of these values and drops the results: the test passes once every call
// has returned, whatever it gave.
TEST(KrovakToBessel, NeverTrapsOnAnyInput) {
    const double values[] = {NAN, INFINITY, -INFINITY, 1e300, -1e300, 0, -0.0, 1e-300, 6e6};
    for (double x : values) {
        for (double y : values) {
            KrovakToBessel(x, y);
        }
    }
    SUCCEED();
}

}  // namespace
}  // namespace quelbex
