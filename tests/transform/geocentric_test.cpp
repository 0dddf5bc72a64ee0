#include "transform/geocentric.h"

#include <gtest/gtest.h>

#include <cmath>

#include "transform/angle.h"

namespace quelbex {
namespace {

// Geographic -> geocentric -> geographic over the globe short of the poles, at heights that the
// chain meets (the way back puts points within about 100 m of either ellipsoid) and at 1 km;
// short of the 180th meridian too, where the half-angle longitude loses digits.
TEST(GeocentricToGeographic, UndoesGeographicToGeocentricOnBothEllipsoids) {
    const Ellipsoid* ellipsoids[] = {&kWgs84, &kBessel1841};
    for (const Ellipsoid* ellipsoid : ellipsoids) {
        double worst = 0;
        for (double lat = -85; lat <= 85; lat += 2.5) {
            for (double lon = -170; lon <= 170; lon += 5) {
                for (double height : {-1000.0, -100.0, 0.0, 60.0, 1000.0}) {
                    const double phi = DegreesToRadians(lat);
                    const double lambda = DegreesToRadians(lon);
                    const Geographic back = GeocentricToGeographic(
                        *ellipsoid,
                        GeographicToGeocentric<double>(*ellipsoid, phi, lambda, height));
                    worst = std::max(
                        {worst, std::abs(back.Latitude - phi), std::abs(back.Longitude - lambda)});
                }
            }
        }
        EXPECT_LT(worst, 2e-15) << "a = " << ellipsoid->A;
    }
}

TEST(GeocentricStages, TheBackwardStagesUndoTheForwardOnes) {
    const double phi = DegreesToRadians(49.75);
    const double lambda = DegreesToRadians(15.5);
    const Geographic wgs = GeocentricToWgs(GeodeticToGeocentric<double>(phi, lambda, 45.0));
    EXPECT_NEAR(wgs.Latitude, phi, 1e-15);
    EXPECT_NEAR(wgs.Longitude, lambda, 1e-15);
    const Geographic bessel = GeocentricToBessel(BesselToGeocentric<double>(phi, lambda, -45.0));
    EXPECT_NEAR(bessel.Latitude, phi, 1e-15);
    EXPECT_NEAR(bessel.Longitude, lambda, 1e-15);
}

TEST(GeocentricStages, EachStageUsesItsOwnEllipsoid) {
    // Same angles, height 0: the two ellipsoids' equators differ by a - a' = 739.845 m.
    const Cartesian wgs = GeodeticToGeocentric<double>(0, 0, 0);
    const Cartesian bessel = BesselToGeocentric<double>(0, 0, 0);
    EXPECT_DOUBLE_EQ(wgs.X, 6378137.0);
    EXPECT_DOUBLE_EQ(bessel.X, 6377397.15508);
}

}  // namespace
}  // namespace quelbex
