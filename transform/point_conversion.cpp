#include "transform/point_conversion.h"

#include "transform/formulas.h"

namespace quelbex {

Cartesian GeodeticToGeocentric(double latitude, double longitude, double height) {
    const auto c = formulas::GeodeticToGeocentric(latitude, longitude, height);
    return {c.X, c.Y, c.Z};
}

Cartesian DatumShift(const Cartesian& wgs) {
    const auto c = formulas::DatumShift(formulas::Xyz<double>{wgs.X, wgs.Y, wgs.Z});
    return {c.X, c.Y, c.Z};
}

Geographic GeocentricToBessel(const Cartesian& bessel) {
    const auto g =
        formulas::GeocentricToBessel(formulas::Xyz<double>{bessel.X, bessel.Y, bessel.Z});
    return {g.Latitude, g.Longitude};
}

namespace {

// Every stage works on the doubles stored by the stage before it.
template <class Real>
struct Stages {
    formulas::Xyz<Real> wgs;
    formulas::Xyz<Real> bessel;
    formulas::LatLon<Real> geographic;
    formulas::Plane<Real> planar;
};

template <class Real>
Stages<Real> RunStages(Real latitude, Real longitude) {
    Stages<Real> s;
    s.wgs = formulas::GeodeticToGeocentric(latitude, longitude, 0);
    s.bessel = formulas::DatumShift(s.wgs);
    s.geographic = formulas::GeocentricToBessel(s.bessel);
    s.planar = formulas::BesselToKrovak(s.geographic.Latitude, s.geographic.Longitude);
    return s;
}

// Picks one lane's values out of the stages.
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

}  // namespace quelbex
