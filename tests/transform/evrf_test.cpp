#include "transform/evrf.h"

#include <gtest/gtest.h>

#include "transform/angle.h"

namespace quelbex {
namespace {

struct HeightSystemCase {
    const char* name;
    VerticalOffsetAndSlope parameters;
    double offset;  // m, as published
};

const HeightSystemCase kSystems[] = {
    {"EVRF2007", kBpvToEvrf2007, 0.130},
    {"EVRF2019", kBpvToEvrf2019, 0.142},
};

// 49 deg 55' N, 15 deg 15' E, the evaluation point of both.
const double kLatitude0 = DegreesToRadians(DmsToDegrees(49, 55, 0));
const double kLongitude0 = DegreesToRadians(DmsToDegrees(15, 15, 0));

TEST(Evrf, AtTheEvaluationPointOnlyTheOffsetIsAdded) {
    for (const HeightSystemCase& c : kSystems) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(VerticalCorrection(c.parameters, kLatitude0, kLongitude0), c.offset);
        EXPECT_EQ(EvrfFromBpv(c.parameters, 250.0, kLatitude0, kLongitude0), 250.0 + c.offset);
    }
}

// rho0 (phi - phi0) is the distance along the meridian, so a kilometre north adds the
// inclination in radians times 1000 m: 0.026" gives 0.126 mm. 0.02 deg is 2224.6 m at 49.9 deg
// on GRS80.
TEST(Evrf, TiltsByTheInclinationPerMetreNorth) {
    const double north = DegreesToRadians(DmsToDegrees(49, 56, 12));
    const double rise = VerticalCorrection(kBpvToEvrf2007, north, kLongitude0) - 0.130;
    const double inclination = DegreesToRadians(DmsToDegrees(0, 0, 0.026));
    EXPECT_NEAR(rise, inclination * 2224.6, 1e-7);
    // EVRF2007 has no tilt in longitude.
    EXPECT_EQ(VerticalCorrection(kBpvToEvrf2007, kLatitude0, kLongitude0 + 0.05), 0.130);
}

TEST(Evrf, WayBackGivesTheBpvHeightAgain) {
    for (const HeightSystemCase& c : kSystems) {
        for (double lat : {48.55, 49.9, 51.05}) {
            for (double lon : {12.1, 15.25, 18.85}) {
                const double phi = DegreesToRadians(lat);
                const double lambda = DegreesToRadians(lon);
                const double evrf = EvrfFromBpv(c.parameters, 1602.5, phi, lambda);
                SCOPED_TRACE(c.name);
                EXPECT_NEAR(BpvFromEvrf(c.parameters, evrf, phi, lambda), 1602.5, 1e-12);
            }
        }
    }
}

}  // namespace
}  // namespace quelbex
