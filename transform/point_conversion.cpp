#include "transform/point_conversion.h"

#include "transform/datum_shift.h"
#include "transform/geocentric.h"
#include "transform/krovak.h"
#include "transform/lanes.h"

namespace quelbex {

namespace {

template <class Real>
struct Stages {
    Cartesian3<Real> wgs;
    Cartesian3<Real> bessel;
    Geographic2<Real> geographic;
    Planar2<Real> planar;
};

// The one chain behind every entry point: with Real = TwoLanes or FourLanes each lane goes
// through exactly the operations of Real = double.
template <class Real>
Stages<Real> RunStages(Real latitude, Real longitude) {
    Stages<Real> s;
    s.wgs = GeodeticToGeocentric<Real>(latitude, longitude, 0);
    s.bessel = DatumShift(s.wgs);
    s.geographic = GeocentricToBessel(s.bessel);
    s.planar = BesselToKrovak<Real>(s.geographic.Latitude, s.geographic.Longitude);
    return s;
}

// Where each stage's values go in the record; `lane` picks one point's value out of a Real.
template <class Real, class Lane>
void Store(PointConversion& c, const Stages<Real>& s, Lane lane) {
    c.WgsX = lane(s.wgs.X);
    c.WgsY = lane(s.wgs.Y);
    c.WgsZ = lane(s.wgs.Z);
    c.BesselX = lane(s.bessel.X);
    c.BesselY = lane(s.bessel.Y);
    c.BesselZ = lane(s.bessel.Z);
    c.LatBessel = lane(s.geographic.Latitude);
    c.LonBessel = lane(s.geographic.Longitude);
    c.KrovakX = lane(s.planar.X);
    c.KrovakY = lane(s.planar.Y);
}

}  // namespace

void ConvertPoint(PointConversion& conversion, double latitude, double longitude) {
    Store(conversion, RunStages(latitude, longitude), [](double v) { return v; });
}

void ConvertPointPair(PointConversion& first, double firstLatitude, double firstLongitude,
                      PointConversion& second, double secondLatitude, double secondLongitude) {
    const Stages<TwoLanes> s = RunStages(TwoLanes{firstLatitude, secondLatitude},
                                         TwoLanes{firstLongitude, secondLongitude});
    Store(first, s, [](TwoLanes v) { return v.first; });
    Store(second, s, [](TwoLanes v) { return v.second; });
}

void ConvertPointQuad(PointConversion* const (&records)[4], const double (&latitudes)[4],
                      const double (&longitudes)[4]) {
    const Stages<FourLanes> s =
        RunStages(FourLanes{{latitudes[0], latitudes[1], latitudes[2], latitudes[3]}},
                  FourLanes{{longitudes[0], longitudes[1], longitudes[2], longitudes[3]}});
    for (int i = 0; i < 4; ++i) {
        Store(*records[i], s, [i](FourLanes v) { return v.lane[i]; });
    }
}

}  // namespace quelbex
