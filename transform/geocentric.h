// Geodetic <-> geocentric coordinates on the two ellipsoids of the chain: WGS84 (where GPS
// points live) and Bessel 1841 (the ellipsoid of S-JTSK).
#pragma once

#include <type_traits>

#include "transform/lanes.h"

namespace quelbex {

// An ellipsoid as the formulas take it. Every value is stored as published, none derived at run
// time, so results are reproducible to the bit.
struct Ellipsoid {
    double A;       // semi-major axis, m
    double BOverA;  // ratio of the semi-axes b/a
    double AOverB;  // a/b, a stored constant of its own rather than computed from b/a
};

// WGS84 ellipsoid.
inline constexpr double kWgsA = 6378137.0;                // semi-major axis, m
inline constexpr double kWgsBOverA = 0.9966471893352525;  // e^2 ~ 0.0066943800, 1/f ~ 298.257223563
inline constexpr double kWgsAOverB = 1.0033640898209764;  // a/b, only the way back needs it
static_assert(kWgsAOverB == 1 / kWgsBOverA);

// Bessel 1841 ellipsoid. a/b is a stored constant of its own rather than computed from b/a (in
// double they happen to agree to the bit).
inline constexpr double kBesselA = 6377397.15508;            // semi-major axis, m
inline constexpr double kBesselBOverA = 0.9966572268184174;  // e^2 ~ 0.0066743722
inline constexpr double kBesselAOverB = 1.0033539847919968;  // 1/f ~ 299.1528128

inline constexpr Ellipsoid kWgs84{kWgsA, kWgsBOverA, kWgsAOverB};
inline constexpr Ellipsoid kBessel1841{kBesselA, kBesselBOverA, kBesselAOverB};

// Real is double, or TwoLanes or FourLanes for two or four points carried side by side
// (bit-identical per lane).
template <class Real>
struct Cartesian3 {
    Real X{};  // m
    Real Y{};  // m
    Real Z{};  // m
};

template <class Real>
struct Geographic2 {
    Real Latitude{};   // rad, north positive
    Real Longitude{};  // rad, east of Greenwich positive
};

using Cartesian = Cartesian3<double>;
using Geographic = Geographic2<double>;

// Latitude, longitude (radians) and ellipsoidal height (metres) on `ellipsoid` -> geocentric
// metres: X through latitude 0 / longitude 0, Y through longitude 90 deg E, Z through the north
// pole. Exact closed form (EPSG method 9602, forward); rounding only, below 1e-8 m.
template <class Real>
Cartesian3<Real> GeographicToGeocentric(const Ellipsoid& ellipsoid, Real latitude,
                                        std::type_identity_t<Real> longitude, double height);

// Geocentric metres -> latitude and longitude (radians) on `ellipsoid` by Bowring's
// non-iterative formula (EPSG method 9602, reverse); no height is produced. For points within
// 1 km of the ellipsoid the single step is exact to 2e-15 rad (1e-13 deg); so is the longitude
// except within 10 deg of the 180th meridian, where its half-angle form loses digits (2e-14 rad
// at 179 deg). Finite wherever X + p != 0, i.e. everywhere but on the -X half-axis.
template <class Real>
Geographic2<Real> GeocentricToGeographic(const Ellipsoid& ellipsoid,
                                         const Cartesian3<Real>& geocentric);

// The stages of the chain, forward.

// WGS84 latitude, longitude (radians) and ellipsoidal height (metres) -> WGS84 geocentric
// metres. Every caller passes height 0.
template <class Real>
Cartesian3<Real> GeodeticToGeocentric(Real latitude, std::type_identity_t<Real> longitude,
                                      double height);

// S-JTSK geocentric metres -> Bessel 1841 latitude and longitude (radians); the datum shift keeps
// the WGS84 poles several hundred metres off the Z axis, so this is finite everywhere.
template <class Real>
Geographic2<Real> GeocentricToBessel(const Cartesian3<Real>& bessel);

// The stages of the chain, backward.

// Bessel 1841 latitude, longitude (radians) and height (metres) -> S-JTSK geocentric metres.
template <class Real>
Cartesian3<Real> BesselToGeocentric(Real latitude, std::type_identity_t<Real> longitude,
                                    double height);

// WGS84 geocentric metres -> WGS84 latitude and longitude (radians), no height. Points found by
// the way back lie within about 100 m of the ellipsoid, where the result is exact to 2e-15 rad.
template <class Real>
Geographic2<Real> GeocentricToWgs(const Cartesian3<Real>& wgs);

extern template Cartesian3<double> GeographicToGeocentric<double>(const Ellipsoid&, double, double,
                                                                  double);
extern template Cartesian3<TwoLanes> GeographicToGeocentric<TwoLanes>(const Ellipsoid&, TwoLanes,
                                                                      TwoLanes, double);
extern template Cartesian3<FourLanes> GeographicToGeocentric<FourLanes>(const Ellipsoid&, FourLanes,
                                                                        FourLanes, double);
extern template Geographic2<double> GeocentricToGeographic<double>(const Ellipsoid&,
                                                                   const Cartesian3<double>&);
extern template Geographic2<TwoLanes> GeocentricToGeographic<TwoLanes>(const Ellipsoid&,
                                                                       const Cartesian3<TwoLanes>&);
extern template Geographic2<FourLanes> GeocentricToGeographic<FourLanes>(
    const Ellipsoid&, const Cartesian3<FourLanes>&);
extern template Cartesian3<double> GeodeticToGeocentric<double>(double, double, double);
extern template Cartesian3<TwoLanes> GeodeticToGeocentric<TwoLanes>(TwoLanes, TwoLanes, double);
extern template Cartesian3<FourLanes> GeodeticToGeocentric<FourLanes>(FourLanes, FourLanes, double);
extern template Geographic2<double> GeocentricToBessel<double>(const Cartesian3<double>&);
extern template Geographic2<TwoLanes> GeocentricToBessel<TwoLanes>(const Cartesian3<TwoLanes>&);
extern template Geographic2<FourLanes> GeocentricToBessel<FourLanes>(const Cartesian3<FourLanes>&);
extern template Cartesian3<double> BesselToGeocentric<double>(double, double, double);
extern template Cartesian3<TwoLanes> BesselToGeocentric<TwoLanes>(TwoLanes, TwoLanes, double);
extern template Cartesian3<FourLanes> BesselToGeocentric<FourLanes>(FourLanes, FourLanes, double);
extern template Geographic2<double> GeocentricToWgs<double>(const Cartesian3<double>&);
extern template Geographic2<TwoLanes> GeocentricToWgs<TwoLanes>(const Cartesian3<TwoLanes>&);
extern template Geographic2<FourLanes> GeocentricToWgs<FourLanes>(const Cartesian3<FourLanes>&);

}  // namespace quelbex
