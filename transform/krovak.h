// The Krovak oblique conformal conic projection of S-JTSK (EPSG method 9819): Bessel 1841
// latitude and longitude <-> planar X (southing) and Y (westing).
#pragma once

#include <type_traits>

#include "transform/geocentric.h"
#include "transform/lanes.h"

namespace quelbex {

namespace krovak {
// Every constant is stored, none computed at run time, so results are reproducible to the bit
// across compilers and libraries.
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

extern template Planar2<double> GeographicToKrovak<double>(const KrovakConstants&, double, double);
extern template Planar2<TwoLanes> GeographicToKrovak<TwoLanes>(const KrovakConstants&, TwoLanes,
                                                               TwoLanes);
extern template Planar2<FourLanes> GeographicToKrovak<FourLanes>(const KrovakConstants&, FourLanes,
                                                                 FourLanes);
extern template Geographic2<double> KrovakToGeographic<double>(const KrovakConstants&, double,
                                                               double);
extern template Geographic2<TwoLanes> KrovakToGeographic<TwoLanes>(const KrovakConstants&, TwoLanes,
                                                                   TwoLanes);
extern template Geographic2<FourLanes> KrovakToGeographic<FourLanes>(const KrovakConstants&,
                                                                     FourLanes, FourLanes);
extern template Geographic2<double> KrovakToBessel<double>(double, double);
extern template Geographic2<TwoLanes> KrovakToBessel<TwoLanes>(TwoLanes, TwoLanes);
extern template Geographic2<FourLanes> KrovakToBessel<FourLanes>(FourLanes, FourLanes);
extern template Planar2<double> BesselToKrovak<double>(double, double);
extern template Planar2<TwoLanes> BesselToKrovak<TwoLanes>(TwoLanes, TwoLanes);
extern template Planar2<FourLanes> BesselToKrovak<FourLanes>(FourLanes, FourLanes);

}  // namespace quelbex
