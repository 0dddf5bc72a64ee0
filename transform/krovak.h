// The Krovak oblique conformal conic projection of S-JTSK (EPSG method 9819): Bessel 1841
// latitude and longitude <-> planar X (southing) and Y (westing).
#pragma once

#include <limits>
#include <type_traits>

#include "transform/geocentric.h"
#include "transform/lanes.h"

namespace quelbex {

namespace krovak {
// Every constant is stored, none computed at run time, so results are reproducible to the bit
// across compilers and libraries. Source: the S-JTSK definition as IOGP Geomatics Guidance Note
// 7-2 gives it for method Krovak (EPSG 9819): Bessel 1841, projection centre 49°30', pole of the
// cone at 59°42'42.69689" on the Gaussian sphere and 24°50' E, pseudo standard parallel 78°30'
// with scale 0.9999. The digits are the classical printed ones; KrovakConstants tests derive each
// again from those values by the note's formulas and find it within 1e-10 of itself.
inline constexpr double kE = 0.081696831215303;  // first eccentricity of Bessel 1841
// Ratio of longitudes sphere/ellipsoid, alpha = sqrt(1 + e^2 cos^4(phi0) / (1 - e^2)),
// phi0 = 49 deg 30'.
inline constexpr double kAlpha = 1.000597498371542;
// k^2, k = 1.003419163966575 the constant of the conformal mapping onto the Gaussian sphere.
inline constexpr double kKSquared = 1.00685001861538;
// alpha * lambdaK, lambdaK = 24 deg 50' E (42 deg 30' E of Ferro): the cartographic pole's
// meridian.
inline constexpr double kCosAlphaLambdaK = 0.907424504992097;
inline constexpr double kSinAlphaLambdaK = 0.420215144586493;
// UK = 59 deg 42' 42.69689": latitude of the cartographic pole on the Gaussian sphere.
inline constexpr double kSinUK = 0.863499969506341;
inline constexpr double kCosUK = 0.504348889819882;
inline constexpr double kN = 0.97992470462083;  // sin S0, S0 = 78 deg 30' (standard parallel)
// -n as the published step writes it; negation is exact, so this is -kN to the bit.
inline constexpr double kMinusN = -0.97992470462083;
static_assert(kMinusN == -kN);
// rho0 * tan^n(S0/2 + 45 deg), metres; rho0 = 0.9999 R cot S0 ~ 1 298 039.0046 m is the radius of
// the standard parallel in the plane, R ~ 6 380 703.6106 m the Gaussian sphere's radius.
inline constexpr double kRho0TanS0 = 12310230.12797036;
}  // namespace krovak

// One set of the projection's constants, as the formulas take them; the names are those of the
// S-JTSK set above.
struct KrovakConstants {
    double E;  // first eccentricity of the ellipsoid
    double Alpha;
    double KSquared;
    double CosAlphaLambdaK;
    double SinAlphaLambdaK;
    double SinUK;
    double CosUK;
    double N;
    double MinusN;
    double Rho0TanS0;  // m
};

inline constexpr KrovakConstants kSjtskKrovak{krovak::kE,
                                              krovak::kAlpha,
                                              krovak::kKSquared,
                                              krovak::kCosAlphaLambdaK,
                                              krovak::kSinAlphaLambdaK,
                                              krovak::kSinUK,
                                              krovak::kCosUK,
                                              krovak::kN,
                                              krovak::kMinusN,
                                              krovak::kRho0TanS0};

template <class Real>
struct Planar2 {
    Real X{};  // m, growing southwards (southing)
    Real Y{};  // m, growing westwards (westing)
};

using PlanarPoint = Planar2<double>;

// Latitude and longitude (radians, longitude east of Greenwich) -> X and Y (metres) with the
// constants `k`. X = rho cos(eps), Y = rho sin(eps): no false origin and no sign change. The
// exp/ln powers and the arctangent form of the inverse sine are kept on purpose: they are the
// published forms; algebraically equal forms differ by less than 1 micrometre. The formulas
// divide by zero at the ellipsoid's poles, where both results are NaN, and at the cartographic
// pole; nothing ever traps.
template <class Real>
Planar2<Real> GeographicToKrovak(const KrovakConstants& k, Real latitude,
                                 std::type_identity_t<Real> longitude);

// The inverse: X and Y (metres) -> latitude and longitude (radians) with the constants `k`.
// Closed form back to the Gaussian sphere; the ellipsoidal latitude by Newton's method on its
// sine s, started from the conformal latitude corrected by the first term of its series (an
// error near 1e-5), stopping once a step is below 1e-9. Newton leaves K * step^2 after a step,
// K = s / (1 - s^2) <= 33 up to 80 deg, so the last step leaves less than rounding. The result
// agrees with GeographicToKrovak to within 1e-14 rad (0.1 micrometre; tested 44..56 deg N,
// 8..28 deg E). Two steps in practice; NaN for both angles where 10 steps do not meet the
// bound, where X = Y = 0 (the apex of the cone) and where X or Y is not finite.
template <class Real>
Geographic2<Real> KrovakToGeographic(const KrovakConstants& k, Real x,
                                     std::type_identity_t<Real> y);

// Bessel 1841 latitude and longitude (radians) -> S-JTSK X and Y (metres). Both are positive
// over the Czech Republic, with Y < X; Y is 0 on the meridian 24 deg 50' E and negative east of
// it.
template <class Real>
Planar2<Real> BesselToKrovak(Real latitude, std::type_identity_t<Real> longitude);

// S-JTSK X and Y (metres, the positive southing and westing) -> Bessel 1841 latitude and
// longitude (radians): the inverse of BesselToKrovak.
template <class Real>
Geographic2<Real> KrovakToBessel(Real x, std::type_identity_t<Real> y);

// The definitions, here so that every lane type gets its own instantiations.

template <class Real>
Planar2<Real> GeographicToKrovak(const KrovakConstants& k, Real latitude,
                                 std::type_identity_t<Real> longitude) {
    // Ellipsoid -> Gaussian sphere (latitude U, longitude alpha * lambda).
    const Real sinPhi = Sin(latitude);
    const Real q1 = 1 - k.E * sinPhi;
    const Real q2 = q1 / (1 + k.E * sinPhi);
    const Real q3 = (1 + sinPhi) * (1 + sinPhi);
    const Real q4 = q3 / (1 - sinPhi * sinPhi);  // tan^2(45 deg + phi/2)
    const Real q5 = Exp(k.E * Log(q2)) * q4;
    const Real q6 = Exp(k.Alpha * Log(q5)) * k.KSquared;  // tan^2(45 deg + U/2)
    const Real sinU = (q6 - 1) / (q6 + 1);
    const Real cosU = Sqrt(1 - sinU * sinU);

    // Rotation to cartographic latitude S and longitude D; V counts from the pole's meridian,
    // positive to the west.
    const auto [sinAlphaLambda, cosAlphaLambda] = SinCos(k.Alpha * longitude);
    const Real cosV = k.CosAlphaLambdaK * cosAlphaLambda + k.SinAlphaLambdaK * sinAlphaLambda;
    const Real sinV = k.SinAlphaLambdaK * cosAlphaLambda - k.CosAlphaLambdaK * sinAlphaLambda;
    const Real sinS = k.SinUK * sinU + k.CosUK * cosU * cosV;
    const Real cosS = Sqrt(1 - sinS * sinS);
    const Real sinD = sinV * cosU / cosS;
    const Real d = Atan(sinD / Sqrt(1 - sinD * sinD));

    // Cone -> plane.
    const Real epsilon = k.N * d;
    const Real rho = Exp(Log((1 + sinS) / cosS) * k.MinusN) * k.Rho0TanS0;
    const auto [sinEpsilon, cosEpsilon] = SinCos(epsilon);
    return {cosEpsilon * rho, sinEpsilon * rho};
}

template <class Real>
Geographic2<Real> KrovakToGeographic(const KrovakConstants& k, Real x,
                                     std::type_identity_t<Real> y) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    // Plane -> cone: rho = rho0 tan^n(S0/2 + 45 deg) / tan^n(S/2 + 45 deg), eps = n D.
    const Real rho = Sqrt(x * x + y * y);
    // Not at the apex of the cone (where D is undefined), and a point at all.
    const FlagsOf<Real> onCone = Both(rho > 0.0, rho < inf);
    const Real d = Atan2(y, x) / k.N;
    const Real t = Exp(Log(k.Rho0TanS0 / rho) / k.N);  // tan(45 deg + S/2)
    const Real sinS = (t * t - 1) / (t * t + 1);
    const Real cosS = 2 * t / (t * t + 1);

    // Rotation back from the cartographic pole: the same rotation as forward, transposed. V is
    // known only through cos U cos V and cos U sin V, which is all the longitude needs.
    const auto [sinD, cosD] = SinCos(d);
    const Real sinU = k.SinUK * sinS - k.CosUK * cosS * cosD;
    const Real cosUCosV = k.SinUK * cosS * cosD + k.CosUK * sinS;
    const Real cosUSinV = cosS * sinD;
    // alpha lambda = alpha lambdaK - V.
    const Real cosUCosAlphaLambda = k.CosAlphaLambdaK * cosUCosV + k.SinAlphaLambdaK * cosUSinV;
    const Real cosUSinAlphaLambda = k.SinAlphaLambdaK * cosUCosV - k.CosAlphaLambdaK * cosUSinV;
    const Real longitude = Atan2(cosUSinAlphaLambda, cosUCosAlphaLambda) / k.Alpha;

    // Gaussian sphere -> ellipsoid. Forward, tan^2(45 deg + U/2) = k^2 q5^alpha with
    // q5 = tan^2(45 deg + phi/2) ((1 - e sin phi) / (1 + e sin phi))^e, so ln q5 is known; solve
    // ln((1 + s) / (1 - s)) + e ln((1 - e s) / (1 + e s)) = ln q5 for s = sin phi.
    const Real lnQ5 = Log((1 + sinU) / (1 - sinU) / k.KSquared) / k.Alpha;
    const double e = k.E;
    const double e2 = e * e;
    const Real sinChi = Tanh(lnQ5 / 2);                  // conformal latitude: the sphere's answer
    Real s = sinChi * (1 + e2 * (1 - sinChi * sinChi));  // phi - chi ~ e^2 sin chi cos chi
    constexpr int kMaxSteps = 10;
    constexpr double kStepBound = 1e-9;
    FlagsOf<Real> done = Real{} < -inf;  // false in every lane
    for (int i = 0; i < kMaxSteps && !All(done); ++i) {
        const Real f = Log((1 + s) / (1 - s)) + e * Log((1 - e * s) / (1 + e * s)) - lnQ5;
        const Real slope = 2 * (1 - e2) / ((1 - s * s) * (1 - e2 * s * s));  // df/ds
        const Real step = f / slope;
        s = Where(done, s, s - step);
        done = Either(done, Fabs(step) < kStepBound);
    }
    const FlagsOf<Real> found = Both(onCone, done);
    const Real nanReal = Real{} * nan;
    return {Where(found, Atan(s / Sqrt(1 - s * s)), nanReal), Where(found, longitude, nanReal)};
}

template <class Real>
Planar2<Real> BesselToKrovak(Real latitude, std::type_identity_t<Real> longitude) {
    return GeographicToKrovak<Real>(kSjtskKrovak, latitude, longitude);
}

template <class Real>
Geographic2<Real> KrovakToBessel(Real x, std::type_identity_t<Real> y) {
    return KrovakToGeographic<Real>(kSjtskKrovak, x, y);
}

}  // namespace quelbex
