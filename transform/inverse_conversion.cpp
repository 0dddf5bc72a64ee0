#include "transform/inverse_conversion.h"

#include <cmath>
#include <limits>

#include "transform/datum_shift.h"
#include "transform/geocentric.h"
#include "transform/krovak.h"

namespace quelbex {

namespace {

// Corrections are WGS84 angles moved by the Bessel angles still missing. The forward stages
// change Bessel angles by (1 + q) times a change of the WGS84 ones, |q| < 3e-4 (the ellipsoids'
// radii and the shift's rotations and scale), so each round shrinks the error by that factor:
// after a correction below kCorrectionBound the error left is below 3e-13 rad (2 micrometres).
// The Bessel-height-0 start is within about 2e-10 rad, so one round is the rule.
constexpr double kCorrectionBound = 1e-9;  // rad
constexpr int kMaxRounds = 10;

Geographic ForwardToBessel(const Geographic& wgs) {
    return GeocentricToBessel(
        DatumShift(GeodeticToGeocentric<double>(wgs.Latitude, wgs.Longitude, 0)));
}

// The WGS84 point at height 0 whose forward stages give `bessel`; NaN if not found.
Geographic FindWgs(const Geographic& bessel) {
    Geographic wgs = GeocentricToWgs(
        InverseDatumShift(BesselToGeocentric<double>(bessel.Latitude, bessel.Longitude, 0)));
    for (int round = 0; round < kMaxRounds; ++round) {
        const Geographic reached = ForwardToBessel(wgs);
        const double dLat = bessel.Latitude - reached.Latitude;
        const double dLon = bessel.Longitude - reached.Longitude;
        wgs.Latitude += dLat;
        wgs.Longitude += dLon;
        if (std::fabs(dLat) < kCorrectionBound && std::fabs(dLon) < kCorrectionBound) {
            return wgs;
        }
    }
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    return {nan, nan};
}

}  // namespace

void ConvertInverse(InverseConversion& c, double krovakX, double krovakY) {
    c.KrovakX = krovakX;
    c.KrovakY = krovakY;
    const Geographic bessel = KrovakToBessel(krovakX, krovakY);
    c.LatBessel = bessel.Latitude;
    c.LonBessel = bessel.Longitude;
    const Geographic wgs = FindWgs(bessel);
    c.LatWgs = wgs.Latitude;
    c.LonWgs = wgs.Longitude;
    // The geocentric values of the point found, as the forward conversion has them.
    const Cartesian wgsXyz = GeodeticToGeocentric<double>(wgs.Latitude, wgs.Longitude, 0);
    const Cartesian besselXyz = DatumShift(wgsXyz);
    c.WgsX = wgsXyz.X;
    c.WgsY = wgsXyz.Y;
    c.WgsZ = wgsXyz.Z;
    c.BesselX = besselXyz.X;
    c.BesselY = besselXyz.Y;
    c.BesselZ = besselXyz.Z;
}

}  // namespace quelbex
