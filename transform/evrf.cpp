/*
 * Turns heights between Bpv and EVRF by one position-dependent correction, added one way and
 * subtracted the other, so a round trip needs the same parameters and position.
 */
#include "transform/evrf.h"

#include <cmath>

#include "transform/angle.h"
#include "transform/elementary/elementary.h"
#include "transform/etrs89_grids.h"

namespace quelbex {

double VerticalCorrection(const VerticalOffsetAndSlope& p, double latitude, double longitude) {
    const double phi0 = DegreesToRadians(DmsToDegrees(p.Latitude0Degrees, p.Latitude0Minutes, 0));
    const double lambda0 =
        DegreesToRadians(DmsToDegrees(p.Longitude0Degrees, p.Longitude0Minutes, 0));
    const double radiansPerArcSecond = DegreesToRadians(DmsToDegrees(0, 0, 1));
    const double e2 = kGrs80Flattening * (2 - kGrs80Flattening);
    const double sinPhi0 = elementary::sin(phi0);
    // Both radii share w: nu0 = a / sqrt(w) and rho0 = a (1 - e2) / w^1.5, the latter reached from
    // nu0.
    const double w = 1 - e2 * sinPhi0 * sinPhi0;
    const double nu0 = kGrs80SemiMajorAxis / std::sqrt(w);
    const double rho0 = nu0 * (1 - e2) / w;
    // With kBpvToEvrf2007, 0.026 arc-seconds is about 1.26e-7 rad; times rho0, some 6373 km, one
    // degree north of phi0 adds about 14 mm to the 0.130 m.
    return p.Offset + p.LatitudeInclination * radiansPerArcSecond * rho0 * (latitude - phi0) +
           p.LongitudeInclination * radiansPerArcSecond * nu0 * (longitude - lambda0) *
               elementary::cos(latitude);
}

double EvrfFromBpv(const VerticalOffsetAndSlope& p, double heightBpv, double latitude,
                   double longitude) {
    return heightBpv + VerticalCorrection(p, latitude, longitude);
}

double BpvFromEvrf(const VerticalOffsetAndSlope& p, double heightEvrf, double latitude,
                   double longitude) {
    return heightEvrf - VerticalCorrection(p, latitude, longitude);
}

}  // namespace quelbex
