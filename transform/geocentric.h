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

// WGS84 ellipsoid: its defining a and 1/f (EPSG ellipsoid 7030); b/a and a/b rounded once from
// them (DefiningValues tests).
inline constexpr double kWgsA = 6378137.0;                // semi-major axis, m
inline constexpr double kWgsBOverA = 0.9966471893352525;  // e^2 ~ 0.0066943800, 1/f ~ 298.257223563
inline constexpr double kWgsAOverB = 1.0033640898209764;  // a/b, only the way back needs it
static_assert(kWgsAOverB == 1 / kWgsBOverA);

// Bessel 1841 ellipsoid as the classical S-JTSK computations carry it: a = 6377397.15508 m and
// b/a = sqrt(1 - e^2) with the Křovák constants' e, i.e. 1/f = 299.15281285 (EPSG's ellipsoid
// 7004, which the ČÚZK method uses, has a = 6377397.155 m and 1/f = 299.1528128). a/b is a
// stored constant of its own rather than computed from b/a (in double they happen to agree to
// the bit).
inline constexpr double kBesselA = 6377397.15508;            // semi-major axis, m
inline constexpr double kBesselBOverA = 0.9966572268184174;  // e^2 ~ 0.0066743722
inline constexpr double kBesselAOverB = 1.0033539847919968;  // 1/f ~ 299.1528128

inline constexpr Ellipsoid kWgs84{kWgsA, kWgsBOverA, kWgsAOverB};
inline constexpr Ellipsoid kBessel1841{kBesselA, kBesselBOverA, kBesselAOverB};

// Real is double, or Lanes of four or eight points carried side by side (bit-identical per lane).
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

// Latitude, longitude (radians) and ellipsoidal height (metres; a double, or a Real of heights
// per lane) on `ellipsoid` -> geocentric metres: X through latitude 0 / longitude 0, Y through
// longitude 90 deg E, Z through the north pole. Exact closed form (EPSG method 9602, forward);
// rounding only, below 1e-8 m.
template <class Real, class Height>
Cartesian3<Real> GeographicToGeocentric(const Ellipsoid& ellipsoid, Real latitude,
                                        std::type_identity_t<Real> longitude, Height height);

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

// The definitions, here so that every lane type gets its own instantiations.

template <class Real, class Height>
Cartesian3<Real> GeographicToGeocentric(const Ellipsoid& ellipsoid, Real latitude,
                                        std::type_identity_t<Real> longitude, Height height) {
    const double e2 = 1 - ellipsoid.BOverA * ellipsoid.BOverA;
    const auto [sinPhi, cosPhi] = SinCos(latitude);
    const Real n = ellipsoid.A / Sqrt(1 - e2 * sinPhi * sinPhi);  // prime-vertical radius, m
    const auto [sinLambda, cosLambda] = SinCos(longitude);
    return {cosLambda * (cosPhi * (n + height)), sinLambda * (cosPhi * (n + height)),
            sinPhi * (n * (1 - e2) + height)};
}

template <class Real>
Geographic2<Real> GeocentricToGeographic(const Ellipsoid& ellipsoid,
                                         const Cartesian3<Real>& geocentric) {
    const Real x = geocentric.X;
    const Real y = geocentric.Y;
    const Real z = geocentric.Z;
    const double a = ellipsoid.A;
    const double aOverB = ellipsoid.AOverB;
    const Real p = Sqrt(y * y + x * x);  // distance from the Z axis
    const double e2 = 1 - ellipsoid.BOverA * ellipsoid.BOverA;
    const Real theta = Atan(z * aOverB / p);  // parametric latitude
    const auto [sinTheta, cosTheta] = SinCos(theta);
    const Real sin3 = sinTheta * sinTheta * sinTheta;
    const Real cos3 = cosTheta * cosTheta * cosTheta;
    // e^2 (a/b) a is the second eccentricity squared times b, formed exactly this way.
    const Real latitude = Atan((z + e2 * aOverB * a * sin3) / (p - e2 * a * cos3));
    // Half-angle form of the longitude rather than atan2: the published form.
    const Real longitude = 2 * Atan(y / (x + p));
    return {latitude, longitude};
}

template <class Real>
Cartesian3<Real> GeodeticToGeocentric(Real latitude, std::type_identity_t<Real> longitude,
                                      double height) {
    return GeographicToGeocentric<Real>(kWgs84, latitude, longitude, height);
}

template <class Real>
Geographic2<Real> GeocentricToBessel(const Cartesian3<Real>& bessel) {
    return GeocentricToGeographic(kBessel1841, bessel);
}

template <class Real>
Cartesian3<Real> BesselToGeocentric(Real latitude, std::type_identity_t<Real> longitude,
                                    double height) {
    return GeographicToGeocentric<Real>(kBessel1841, latitude, longitude, height);
}

template <class Real>
Geographic2<Real> GeocentricToWgs(const Cartesian3<Real>& wgs) {
    return GeocentricToGeographic(kWgs84, wgs);
}

}  // namespace quelbex
