// Geodetic <-> geocentric coordinates on the two ellipsoids of the chain: WGS84 (where GPS
// points live) and Bessel 1841 (the ellipsoid of S-JTSK).
#pragma once

#include <type_traits>

#include "transform/lanes.h"

namespace quelbex {

// WGS84 ellipsoid.
inline constexpr double kWgsA = 6378137.0;                // semi-major axis, m
inline constexpr double kWgsBOverA = 0.9966471893352525;  // e^2 ~ 0.0066943800, 1/f ~ 298.257223563

// Bessel 1841 ellipsoid. a/b is a stored constant of its own rather than computed from b/a (in
// double they happen to agree to the bit).
inline constexpr double kBesselA = 6377397.15508;            // semi-major axis, m
inline constexpr double kBesselBOverA = 0.9966572268184174;  // e^2 ~ 0.0066743722
inline constexpr double kBesselAOverB = 1.0033539847919968;  // 1/f ~ 299.1528128

// Real is double, or TwoLanes for two points carried side by side (bit-identical per lane).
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

// WGS84 latitude, longitude (radians) and ellipsoidal height (metres) -> WGS84 geocentric
// metres: X through latitude 0 / longitude 0, Y through longitude 90 deg E, Z through the north
// pole. Exact closed form; every caller passes height 0.
template <class Real>
Cartesian3<Real> GeodeticToGeocentric(Real latitude, std::type_identity_t<Real> longitude,
                                      double height);

// S-JTSK geocentric metres -> Bessel 1841 latitude and longitude (radians) by Bowring's
// non-iterative formula; no height is produced. Over the Czech Republic (heights near 0) the
// single step is exact to well below 1e-9 deg. Finite wherever X + p != 0, i.e. everywhere but
// on the -X half-axis; the datum shift keeps the WGS84 poles several hundred metres off the Z axis.
template <class Real>
Geographic2<Real> GeocentricToBessel(const Cartesian3<Real>& bessel);

extern template Cartesian3<double> GeodeticToGeocentric<double>(double, double, double);
extern template Cartesian3<TwoLanes> GeodeticToGeocentric<TwoLanes>(TwoLanes, TwoLanes, double);
extern template Geographic2<double> GeocentricToBessel<double>(const Cartesian3<double>&);
extern template Geographic2<TwoLanes> GeocentricToBessel<TwoLanes>(const Cartesian3<TwoLanes>&);

}  // namespace quelbex
