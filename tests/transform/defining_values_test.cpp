// The published method's stored ellipsoid ratios and seven-parameter rotations derived again from
// the values that define them (inverse flattening or eccentricity; rotations in arc seconds), in
// long double: each stored double is that value rounded once, to within one unit in its last
// place. (The ČÚZK method's own are derived in ModifiedKrovakConstants.)
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "transform/datum_shift.h"
#include "transform/geocentric.h"
#include "transform/krovak.h"

namespace quelbex {
namespace {

constexpr long double kPi = 3.141592653589793238462643383279502884L;

// Within one unit in the last place of the stored double.
void ExpectRoundedFrom(double stored, long double derived, const char* name) {
    const long double ulp =
        std::nextafter(std::fabs(stored), std::numeric_limits<double>::max()) - std::fabs(stored);
    EXPECT_LE(std::fabs(static_cast<long double>(stored) - derived), ulp)
        << name << ": stored " << stored << ", derived " << static_cast<double>(derived);
}

long double ArcSeconds(long double seconds) {
    return seconds * kPi / 648000;
}

TEST(DefiningValues, WgsRatiosFollowFromItsInverseFlattening) {
    EXPECT_EQ(kWgs84.A, 6378137.0);
    const long double bOverA = 1 - 1 / 298.257223563L;
    ExpectRoundedFrom(kWgs84.BOverA, bOverA, "b/a");
    ExpectRoundedFrom(kWgs84.AOverB, 1 / bOverA, "a/b");
}

// The published method's Bessel ellipsoid goes with the classical Křovák constants: its b/a is
// sqrt(1 - e^2) of their e (1/f = 299.15281285, not EPSG's 299.1528128; a = 6377397.15508 m).
TEST(DefiningValues, ThePublishedBesselFollowsTheKrovakEccentricity) {
    EXPECT_EQ(kBessel1841.A, 6377397.15508);
    const long double e = krovak::kE;
    const long double bOverA = std::sqrt(1 - e * e);
    ExpectRoundedFrom(kBessel1841.BOverA, bOverA, "b/a");
    ExpectRoundedFrom(kBessel1841.AOverB, 1 / bOverA, "a/b");
    EXPECT_NEAR(static_cast<double>(1 / (1 - bOverA)), 299.15281285, 1e-8);
}

TEST(DefiningValues, PublishedRotationsAreTheirArcSecondsInRadians) {
    struct Row {
        const char* Name;
        double Stored;
        long double Seconds;
    };
    const Row rows[] = {
        {"published rx", kWgsToSjtsk.Rx, 4.99821L},
        {"published ry", kWgsToSjtsk.Ry, 1.58676L},
        {"published rz", kWgsToSjtsk.Rz, 5.26110L},
    };
    for (const Row& row : rows) {
        ExpectRoundedFrom(row.Stored, ArcSeconds(row.Seconds), row.Name);
    }
    ExpectRoundedFrom(kWgsToSjtsk.Scale, 1 - 3.543e-6L, "published scale");  // -3.543 ppm
}

}  // namespace
}  // namespace quelbex
