/*
 * Checks the ETRS89 plane grids and the GRS80 geocentric conversion against published coordinates,
 * special points and their own inverses. Angles are written in degrees, pass through Radians on
 * the way in and through Degrees on the way out, because the functions under test work in radians.
 * The sweep over Europe goes to the grid, back, and to the grid again, so that it measures the
 * error both as an angle and in metres.
 */
#include "transform/etrs89_grids.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "transform/angle.h"

namespace quelbex {
namespace {

double Radians(double degrees) {
    return DegreesToRadians(degrees);
}

double Degrees(double radians) {
    return static_cast<double>(RadiansToDegrees(radians));
}

// The worked examples of EPSG Guidance Note 7-2, published to the centimetre (PROJ's cct gives
// the same).
TEST(Etrs89Grids, LaeaGivesTheGuidanceNoteExample) {
    const GridPoint p = Etrs89GridFromGeographic(Etrs89Grid::Laea, Radians(50.0), Radians(5.0));
    // Half a unit of the published last digit: a result that rounds to the same centimetre passes.
    EXPECT_NEAR(p.Easting, 3962799.45, 0.005);
    EXPECT_NEAR(p.Northing, 2999718.85, 0.005);
}

TEST(Etrs89Grids, ConicGivesTheGuidanceNoteTexasExample) {
    // NAD27 / Texas South Central: Clarke 1866 (a and b), US survey feet.
    constexpr double kFoot = 1200.0 / 3937.0;
    const double a = 6378206.4;
    // The second argument is the flattening, 1 - b/a, about 0.00339. As a is in metres, the false
    // easting of 2000000 ft has to be given in metres too, about 609601.22.
    const LambertConicConformal texas = LambertConicConformalOf(
        a, 1 - 6356583.8 / a, Radians(28 + 23 / 60.0), Radians(30 + 17 / 60.0),
        Radians(27 + 50 / 60.0), Radians(-99.0), 2000000 * kFoot, 0);
    const GridPoint p = LccForward(texas, Radians(28.5), Radians(-96.0));
    EXPECT_NEAR(p.Easting / kFoot, 2963503.91, 0.005);
    EXPECT_NEAR(p.Northing / kFoot, 254759.80, 0.005);
    // p goes back unrounded, so 1e-10 degree (about 0.01 mm on the ground) bounds the calculation
    // and not the published digits.
    const Geographic back = LccInverse(texas, p);
    EXPECT_NEAR(Degrees(back.Latitude), 28.5, 1e-10);
    EXPECT_NEAR(Degrees(back.Longitude), -96.0, 1e-10);
}

struct GridCase {
    const char* name;
    Etrs89Grid grid;
};

const GridCase kGrids[] = {
    {"TM33", Etrs89Grid::Tm33},
    {"TM34", Etrs89Grid::Tm34},
    {"LAEA", Etrs89Grid::Laea},
    {"LCC", Etrs89Grid::Lcc},
};

// From Portugal to Finland, each grid far outside the area it is made for: there the LAEA
// latitude series alone is off by over a millimetre, and TM33 reaches 24 deg from its meridian.
TEST(Etrs89Grids, WayBackWithin1e10DegreeAndForwardAgainToRounding) {
    for (const GridCase& g : kGrids) {
        // Only the worst errors of some 2000 points are kept, so that a bad grid fails once and
        // not at each point.
        double worstAngle = 0;
        double worstMetres = 0;
        for (double lat = 35.0; lat <= 71.0; lat += 0.9) {
            for (double lon = -9.5; lon <= 32.0; lon += 0.83) {
                const GridPoint there =
                    Etrs89GridFromGeographic(g.grid, Radians(lat), Radians(lon));
                const Geographic back = GeographicFromEtrs89Grid(g.grid, there);
                const GridPoint again =
                    Etrs89GridFromGeographic(g.grid, back.Latitude, back.Longitude);
                worstAngle = std::max({worstAngle, std::abs(Degrees(back.Latitude) - lat),
                                       std::abs(Degrees(back.Longitude) - lon)});
                worstMetres = std::max({worstMetres, std::abs(again.Northing - there.Northing),
                                        std::abs(again.Easting - there.Easting)});
            }
        }
        SCOPED_TRACE(g.name);
        // The grid's name is part of the key because recording the same key again would replace
        // the value of the grid before.
        RecordProperty(std::string(g.name) + "_worst_round_trip_deg", std::to_string(worstAngle));
        EXPECT_LT(worstAngle, 1e-10);
        std::printf("%s: worst round trip %.2g deg, forward again %.2g m\n", g.name, worstAngle,
                    worstMetres);
        EXPECT_LT(worstMetres, 1e-8);  // some ulps of coordinates up to 7e6 m
    }
}

TEST(Etrs89Grids, LaeaCentreAndPolesComeBack) {
    const Geographic centre = GeographicFromEtrs89Grid(Etrs89Grid::Laea, {3210000.0, 4321000.0});
    // At the false origin both offsets are zero, so the centre must come back exactly. It is
    // compared in radians to keep a conversion to degrees from adding rounding.
    EXPECT_EQ(centre.Latitude, Radians(52.0));
    EXPECT_EQ(centre.Longitude, Radians(10.0));
    // The longitude, 0.3 rad, is arbitrary: at the pole all meridians meet, so only the latitude
    // is checked on the way back.
    const GridPoint pole = Etrs89GridFromGeographic(Etrs89Grid::Laea, Radians(90.0), 0.3);
    const Geographic back = GeographicFromEtrs89Grid(Etrs89Grid::Laea, pole);
    EXPECT_NEAR(Degrees(back.Latitude), 90.0, 1e-10);
}

TEST(Etrs89Grids, TmZonesMeetSymmetricallyAt18DegreesEast) {
    // 18 deg E is 3 deg east of zone 33's central meridian and 3 deg west of zone 34's.
    const GridPoint east33 = Etrs89GridFromGeographic(Etrs89Grid::Tm33, Radians(49.5), Radians(18));
    const GridPoint west34 = Etrs89GridFromGeographic(Etrs89Grid::Tm34, Radians(49.5), Radians(18));
    // Northing is even in the distance from the central meridian and easting is odd. The northings
    // must therefore agree exactly, while the eastings, near 717 km and 283 km, round differently
    // once 500000 is added.
    EXPECT_EQ(east33.Northing, west34.Northing);
    EXPECT_NEAR(east33.Easting - 500000, 500000 - west34.Easting, 1e-9);
}

TEST(Grs80Geocentric, RoundTripKeepsPositionAndHeight) {
    // The steps miss the poles, where longitude is undefined, and the 180 degree meridian, where
    // its sign could flip. 1e-11 degree is about a micrometre, the same as the tolerance in
    // height.
    for (double lat = -89.5; lat <= 89.5; lat += 7.3) {
        for (double lon = -179.0; lon <= 179.0; lon += 23.9) {
            for (double height : {-430.0, 0.0, 250.5, 1602.0, 8848.0}) {
                const GeodeticPoint p{Radians(lat), Radians(lon), height};
                const GeodeticPoint back =
                    Grs80GeographicFromGeocentric(Grs80GeocentricFromGeographic(p));
                SCOPED_TRACE(std::to_string(lat) + " " + std::to_string(lon));
                EXPECT_NEAR(Degrees(back.Latitude), lat, 1e-11);
                EXPECT_NEAR(Degrees(back.Longitude), lon, 1e-11);
                EXPECT_NEAR(back.Height, height, 1e-6);
            }
        }
    }
}

}  // namespace
}  // namespace quelbex
