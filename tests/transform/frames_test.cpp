#include "transform/frames.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "transform/angle.h"
#include "transform/elementary/elementary.h"

namespace quelbex {
namespace {

double Radians(double degrees) {
    return DegreesToRadians(degrees);
}

// North and east components (m) of b - a, two nearby geocentric points, at a's position.
void NorthEast(const GeodeticPoint& at, const Cartesian& a, const Cartesian& b, double& north,
               double& east) {
    const double dx = b.X - a.X;
    const double dy = b.Y - a.Y;
    const double dz = b.Z - a.Z;
    const double sinPhi = std::sin(at.Latitude);
    const double cosPhi = std::cos(at.Latitude);
    const double sinLambda = std::sin(at.Longitude);
    const double cosLambda = std::cos(at.Longitude);
    north = -sinPhi * cosLambda * dx - sinPhi * sinLambda * dy + cosPhi * dz;
    east = -sinLambda * dx + cosLambda * dy;
}

struct DriftCase {
    const char* place;
    double lat, lon, height;  // deg, deg, m
    double metres;            // how far ITRF2020 lies from ETRF2000 at 2026.9
};

// The Eurasian plate has carried ITRF2020 positions about 2.5 cm a year to the north-east of
// ETRF2000 since 1989: about a metre by now, a little more in the east of the country.
const DriftCase kDrift[] = {
    {"Cheb", 50.08, 12.37, 460, 0.98},
    {"Ostrava", 49.83, 18.29, 220, 1.00},
};

TEST(Frames, Itrf2020LiesAboutAMetreNorthEastOfEtrf2000In2026) {
    for (const DriftCase& c : kDrift) {
        const GeodeticPoint at{Radians(c.lat), Radians(c.lon), c.height};
        const Cartesian itrf = Grs80GeocentricFromGeographic(at);
        const Cartesian etrf = Etrf2000FromItrf(Itrf::Itrf2020, itrf, 2026.9);
        double north = 0;
        double east = 0;
        NorthEast(at, etrf, itrf, north, east);
        SCOPED_TRACE(c.place);
        EXPECT_NEAR(std::hypot(north, east), c.metres, 0.005);
        EXPECT_GT(north, 0.4);
        EXPECT_GT(east, 0.6);
    }
}

struct FrameCase {
    const char* name;
    Itrf frame;
};

const FrameCase kFrames[] = {{"ITRF2014", Itrf::Itrf2014}, {"ITRF2020", Itrf::Itrf2020}};

// The inverse solves the same epoch's 3x3 system exactly: only rounding is left, some ulps of
// coordinates of 6.4e6 m.
TEST(Frames, WayBackAtTheSameEpochIsExactToRounding) {
    for (const FrameCase& f : kFrames) {
        for (double epoch : {1989.0, 2000.0, 2015.0, 2026.9, 2040.5}) {
            double worst = 0;
            for (double lat = 47.0; lat <= 52.0; lat += 0.5) {
                for (double lon = 11.0; lon <= 20.0; lon += 0.75) {
                    const Cartesian etrf =
                        Grs80GeocentricFromGeographic({Radians(lat), Radians(lon), 600});
                    const Cartesian itrf = ItrfFromEtrf2000(f.frame, etrf, epoch);
                    const Cartesian back = Etrf2000FromItrf(f.frame, itrf, epoch);
                    worst = std::max(worst,
                                     std::hypot(back.X - etrf.X, back.Y - etrf.Y, back.Z - etrf.Z));
                }
            }
            SCOPED_TRACE(std::string(f.name) + " at " + std::to_string(epoch));
            EXPECT_LT(worst, 5e-9);
        }
    }
}

TEST(Frames, GeographicWayBackKeepsPositionAndHeight) {
    for (const FrameCase& f : kFrames) {
        const GeodeticPoint start{Radians(49.75), Radians(15.5), 512.25};
        const GeodeticPoint etrf = Etrf2000GeodeticFromItrf(f.frame, start, 2026.9);
        const GeodeticPoint back = ItrfGeodeticFromEtrf2000(f.frame, etrf, 2026.9);
        SCOPED_TRACE(f.name);
        // A metre apart in between, and back within a nanometre on the ground.
        EXPECT_GT(std::abs(etrf.Latitude - start.Latitude) * 6.4e6, 0.3);
        EXPECT_NEAR((back.Latitude - start.Latitude) * 6.4e6, 0, 1e-8);
        EXPECT_NEAR((back.Longitude - start.Longitude) * 6.4e6, 0, 1e-8);
        EXPECT_NEAR(back.Height, start.Height, 1e-8);
    }
}

}  // namespace
}  // namespace quelbex
