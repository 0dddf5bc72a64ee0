#include "transform/datum_shift.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace quelbex {
namespace {

double Distance(const Cartesian& a, const Cartesian& b) {
    return std::hypot(a.X - b.X, a.Y - b.Y, a.Z - b.Z);
}

// Points on a sphere of the Earth's size. The sign-flipped parameters would miss them by
// |r|^2 * 6.4e6 m, about 8 mm with the S-JTSK rotations; the exact inverse by rounding only.
std::vector<Cartesian> SurfacePoints() {
    std::vector<Cartesian> points;
    for (double lat = -90; lat <= 90; lat += 15) {
        for (double lon = -180; lon < 180; lon += 20) {
            const double phi = lat * std::numbers::pi / 180;
            const double lambda = lon * std::numbers::pi / 180;
            points.push_back({6.37e6 * std::cos(phi) * std::cos(lambda),
                              6.37e6 * std::cos(phi) * std::sin(lambda), 6.37e6 * std::sin(phi)});
        }
    }
    return points;
}

struct ParameterCase {
    const char* name;
    HelmertParameters parameters;
};

// The S-JTSK set, and a made-up set with rotations a hundred times larger and a larger scale
// difference: the inverse is exact for any parameters, not tuned to one set.
const ParameterCase kParameterSets[] = {
    {"WGS84 -> S-JTSK", kWgsToSjtsk},
    {"large rotations", {123.4, -567.8, 910.1, 2.1e-3, -1.7e-3, 0.9e-3, 1.000025}},
};

TEST(InverseHelmertTransform, IsTheExactInverseForAnyParameters) {
    for (const ParameterCase& c : kParameterSets) {
        SCOPED_TRACE(c.name);
        double worst = 0;
        for (const Cartesian& p : SurfacePoints()) {
            const Cartesian there = HelmertTransform(c.parameters, p);
            worst = std::max(worst, Distance(InverseHelmertTransform(c.parameters, there), p));
            worst = std::max(
                worst,
                Distance(HelmertTransform(c.parameters, InverseHelmertTransform(c.parameters, p)),
                         p));
        }
        EXPECT_LT(worst, 1e-8);
    }
}

TEST(InverseDatumShift, UndoesDatumShift) {
    const Cartesian wgs{3940268.3975, 1011588.2631, 4895922.7520};
    const Cartesian bessel = DatumShift(wgs);
    EXPECT_NEAR(bessel.X, 3939671.8858, 1e-3);  // the forward worked example
    EXPECT_LT(Distance(InverseDatumShift(bessel), wgs), 1e-8);
}

}  // namespace
}  // namespace quelbex
