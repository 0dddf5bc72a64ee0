#include "transform/inverse_conversion.h"

#include <cmath>
#include <limits>

#include "transform/datum_shift.h"
#include "transform/geocentric.h"
#include "transform/krovak.h"
#include "transform/lanes.h"

namespace quelbex {

namespace {

// Corrections are WGS84 angles moved by the Bessel angles still missing. The forward stages
// change Bessel angles by (1 + q) times a change of the WGS84 ones, |q| < 3e-4 (the ellipsoids'
// radii and the shift's rotations and scale), so each round shrinks the error by that factor:
// after a correction below kCorrectionBound the error left is below 3e-13 rad (2 micrometres).
// The Bessel-height-0 start is within about 2e-10 rad, so one round is the rule.
constexpr double kCorrectionBound = 1e-9;  // rad
constexpr int kMaxRounds = 10;

// The WGS84 point at height 0 whose forward stages give `bessel`; NaN if not found. With
// Real = TwoLanes a lane that is done keeps its angles while the other goes on.
template <class Real>
Geographic2<Real> FindWgs(const Geographic2<Real>& bessel) {
    using std::fabs;
    Geographic2<Real> wgs = GeocentricToWgs(
        InverseDatumShift(BesselToGeocentric<Real>(bessel.Latitude, bessel.Longitude, 0)));
    FlagsOf<Real> done = Real{} < -std::numeric_limits<double>::infinity();  // false
    for (int round = 0; round < kMaxRounds && !All(done); ++round) {
        const Geographic2<Real> reached = GeocentricToBessel(
            DatumShift(GeodeticToGeocentric<Real>(wgs.Latitude, wgs.Longitude, 0)));
        const Real dLat = bessel.Latitude - reached.Latitude;
        const Real dLon = bessel.Longitude - reached.Longitude;
        wgs.Latitude = Where(done, wgs.Latitude, wgs.Latitude + dLat);
        wgs.Longitude = Where(done, wgs.Longitude, wgs.Longitude + dLon);
        done = Either(done, Both(fabs(dLat) < kCorrectionBound, fabs(dLon) < kCorrectionBound));
    }
    const Real nan = Real{} * std::numeric_limits<double>::quiet_NaN();
    return {Where(done, wgs.Latitude, nan), Where(done, wgs.Longitude, nan)};
}

template <class Real>
struct Stages {
    Real krovakX, krovakY;
    Geographic2<Real> bessel;
    Cartesian3<Real> besselXyz;
    Cartesian3<Real> wgsXyz;
    Geographic2<Real> wgs;
};

template <class Real>
Stages<Real> RunStages(Real krovakX, Real krovakY) {
    Stages<Real> s;
    s.krovakX = krovakX;
    s.krovakY = krovakY;
    s.bessel = KrovakToBessel<Real>(krovakX, krovakY);
    s.wgs = FindWgs(s.bessel);
    // The geocentric values of the point found, as the forward conversion has them.
    s.wgsXyz = GeodeticToGeocentric<Real>(s.wgs.Latitude, s.wgs.Longitude, 0);
    s.besselXyz = DatumShift(s.wgsXyz);
    return s;
}

// Where each stage's values go in the record; `lane` picks one point's value out of a Real.
template <class Real, class Lane>
void Store(InverseConversion& c, const Stages<Real>& s, Lane lane) {
    c.KrovakX = lane(s.krovakX);
    c.KrovakY = lane(s.krovakY);
    c.LatBessel = lane(s.bessel.Latitude);
    c.LonBessel = lane(s.bessel.Longitude);
    c.BesselX = lane(s.besselXyz.X);
    c.BesselY = lane(s.besselXyz.Y);
    c.BesselZ = lane(s.besselXyz.Z);
    c.WgsX = lane(s.wgsXyz.X);
    c.WgsY = lane(s.wgsXyz.Y);
    c.WgsZ = lane(s.wgsXyz.Z);
    c.LatWgs = lane(s.wgs.Latitude);
    c.LonWgs = lane(s.wgs.Longitude);
}

}  // namespace

void ConvertInverse(InverseConversion& conversion, double krovakX, double krovakY) {
    Store(conversion, RunStages(krovakX, krovakY), [](double v) { return v; });
}

void ConvertInversePair(InverseConversion& first, double firstX, double firstY,
                        InverseConversion& second, double secondX, double secondY) {
    const Stages<TwoLanes> s = RunStages(TwoLanes{firstX, secondX}, TwoLanes{firstY, secondY});
    Store(first, s, [](TwoLanes v) { return v.first; });
    Store(second, s, [](TwoLanes v) { return v.second; });
}

void ConvertInverseQuad(InverseConversion* const (&records)[4], const double (&xs)[4],
                        const double (&ys)[4]) {
    const Stages<FourLanes> s =
        RunStages(FourLanes{{xs[0], xs[1], xs[2], xs[3]}}, FourLanes{{ys[0], ys[1], ys[2], ys[3]}});
    for (int i = 0; i < 4; ++i) {
        Store(*records[i], s, [i](FourLanes v) { return v.lane[i]; });
    }
}

}  // namespace quelbex
