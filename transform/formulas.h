// The formulas of the four stages, written once for a plain double and for TwoLanes (two points
// side by side). Internal to transform/: the public entry points are in point_conversion.h and
// krovak.h.
#pragma once

#include <cmath>

#include "transform/lanes.h"

namespace quelbex::formulas {

// WGS84 ellipsoid.
inline constexpr double kWgsA = 6378137.0;
inline constexpr double kWgsBOverA = 0.9966471893352525;  // e^2 ~ 0.0066943800, 1/f ~ 298.257223563

// WGS84 -> S-JTSK datum shift. The rotations are 4.99821", 1.58676" and 5.26110" held in
// radians; as positive numbers in the matrix rows (1, rz, -ry), (-rz, 1, rx), (ry, -rx, 1) they
// are the coordinate-frame convention (position-vector convention with all three negated).
inline constexpr double kRx = 2.423200589058494e-05;
inline constexpr double kRy = 7.692829566373672e-06;
inline constexpr double kRz = 2.55065325768538e-05;
inline constexpr double kScale = 0.999996457;  // -3.543 ppm
inline constexpr double kTx = -570.69;         // m
inline constexpr double kTy = -85.69;          // m
inline constexpr double kTz = -462.84;         // m

// Bessel 1841 ellipsoid. a/b is a stored constant of its own, not 1 / (b/a).
inline constexpr double kBesselA = 6377397.15508;
inline constexpr double kBesselBOverA = 0.9966572268184174;  // e^2 ~ 0.0066743722
inline constexpr double kBesselAOverB = 1.0033539847919968;

// Krovak projection. Every constant is stored, none computed at run time, so results are
// reproducible to the bit across compilers and libraries.
inline constexpr double kE = 0.081696831215303;  // first eccentricity of Bessel 1841
// Ratio of longitudes sphere/ellipsoid, alpha = sqrt(1 + e^2 cos^4(phi0) / (1 - e^2)),
// phi0 = 49 deg 30'.
inline constexpr double kAlpha = 1.000597498371542;
inline constexpr double kKSquared = 1.00685001861538;  // k^2 of the conformal mapping
// alpha * lambdaK, lambdaK = 24 deg 50' E (42 deg 30' E of Ferro): the cartographic pole's
// meridian.
inline constexpr double kCosAlphaLambdaK = 0.907424504992097;
inline constexpr double kSinAlphaLambdaK = 0.420215144586493;
// UK = 59 deg 42' 42.69689": latitude of the cartographic pole on the Gaussian sphere.
inline constexpr double kSinUK = 0.863499969506341;
inline constexpr double kCosUK = 0.504348889819882;
inline constexpr double kN = 0.97992470462083;        // sin S0, S0 = 78 deg 30' (standard parallel)
inline constexpr double kMinusN = -0.97992470462083;  // stored on its own, not negated at run time
// rho0 * tan^n(S0/2 + 45 deg), metres; rho0 = 0.9999 R cot S0, R the Gaussian sphere's radius.
inline constexpr double kRho0TanS0 = 12310230.12797036;

template <class Real>
struct Xyz {
    Real X, Y, Z;
};

template <class Real>
struct LatLon {
    Real Latitude, Longitude;
};

template <class Real>
struct Plane {
    Real X, Y;
};

template <class Real>
Xyz<Real> GeodeticToGeocentric(Real latitude, Real longitude, double height) {
    using std::cos, std::sin, std::sqrt;
    const double e2 = 1 - kWgsBOverA * kWgsBOverA;
    const Real sinPhi = sin(latitude);
    const Real n = kWgsA / sqrt(1 - e2 * sinPhi * sinPhi);  // prime-vertical radius
    const Real cosPhi = cos(latitude);
    return {cos(longitude) * (cosPhi * (n + height)), sin(longitude) * (cosPhi * (n + height)),
            sinPhi * (n * (1 - e2) + height)};
}

template <class Real>
Xyz<Real> DatumShift(const Xyz<Real>& wgs) {
    // Scale multiplies the rotated vector; the translation is added last, neither rotated nor
    // scaled.
    return {(wgs.X + kRz * wgs.Y - kRy * wgs.Z) * kScale + kTx,
            (-kRz * wgs.X + wgs.Y + kRx * wgs.Z) * kScale + kTy,
            (kRy * wgs.X - kRx * wgs.Y + wgs.Z) * kScale + kTz};
}

template <class Real>
LatLon<Real> GeocentricToBessel(const Xyz<Real>& bessel) {
    using std::atan, std::cos, std::sin, std::sqrt;
    const Real p = sqrt(bessel.Y * bessel.Y + bessel.X * bessel.X);
    const double e2 = 1 - kBesselBOverA * kBesselBOverA;
    const Real theta = atan(bessel.Z * kBesselAOverB / p);  // parametric latitude
    const Real sinTheta = sin(theta);
    const Real cosTheta = cos(theta);
    const Real sin3 = sinTheta * sinTheta * sinTheta;
    const Real cos3 = cosTheta * cosTheta * cosTheta;
    // e^2 (a/b) a is the second eccentricity squared times b, formed exactly this way.
    const Real latitude =
        atan((bessel.Z + e2 * kBesselAOverB * kBesselA * sin3) / (p - e2 * kBesselA * cos3));
    // Half-angle form: finite wherever X + p != 0, i.e. everywhere but the -X half-axis.
    const Real longitude = 2 * atan(bessel.Y / (bessel.X + p));
    return {latitude, longitude};
}

template <class Real>
Plane<Real> BesselToKrovak(Real latitude, Real longitude) {
    using std::atan, std::cos, std::exp, std::log, std::sin, std::sqrt;
    // Ellipsoid -> Gaussian sphere (latitude U, longitude alpha * lambda).
    const Real sinPhi = sin(latitude);
    const Real q1 = 1 - kE * sinPhi;
    const Real q2 = q1 / (1 + kE * sinPhi);
    const Real q3 = (1 + sinPhi) * (1 + sinPhi);
    const Real q4 = q3 / (1 - sinPhi * sinPhi);  // tan^2(45 deg + phi/2)
    const Real q5 = exp(kE * log(q2)) * q4;
    const Real q6 = exp(kAlpha * log(q5)) * kKSquared;  // tan^2(45 deg + U/2)
    const Real sinU = (q6 - 1) / (q6 + 1);
    const Real cosU = sqrt(1 - sinU * sinU);

    // Rotation to cartographic latitude S and longitude D; V counts from the pole's meridian,
    // positive to the west.
    const Real sinAlphaLambda = sin(kAlpha * longitude);
    const Real cosAlphaLambda = cos(kAlpha * longitude);
    const Real cosV = kCosAlphaLambdaK * cosAlphaLambda + kSinAlphaLambdaK * sinAlphaLambda;
    const Real sinV = kSinAlphaLambdaK * cosAlphaLambda - kCosAlphaLambdaK * sinAlphaLambda;
    const Real sinS = kSinUK * sinU + kCosUK * cosU * cosV;
    const Real cosS = sqrt(1 - sinS * sinS);
    const Real sinD = sinV * cosU / cosS;
    const Real d = atan(sinD / sqrt(1 - sinD * sinD));

    // Cone -> plane.
    const Real epsilon = kN * d;
    const Real rho = exp(log((1 + sinS) / cosS) * kMinusN) * kRho0TanS0;
    return {cos(epsilon) * rho, sin(epsilon) * rho};
}

}  // namespace quelbex::formulas
