#include "krovak.h"

#include <cmath>

namespace quelbex {

namespace {
// Every constant is stored, none computed at run time, so results are reproducible to the bit
// across compilers and libraries.
constexpr double kE = 0.081696831215303;  // first eccentricity of Bessel 1841
// Ratio of longitudes sphere/ellipsoid, alpha = sqrt(1 + e^2 cos^4(phi0) / (1 - e^2)),
// phi0 = 49 deg 30'.
constexpr double kAlpha = 1.000597498371542;
constexpr double kKSquared = 1.00685001861538;  // k^2 of the conformal mapping onto the sphere
// alpha * lambdaK, lambdaK = 24 deg 50' E (42 deg 30' E of Ferro): the cartographic pole's
// meridian.
constexpr double kCosAlphaLambdaK = 0.907424504992097;
constexpr double kSinAlphaLambdaK = 0.420215144586493;
// UK = 59 deg 42' 42.69689": latitude of the cartographic pole on the Gaussian sphere.
constexpr double kSinUK = 0.863499969506341;
constexpr double kCosUK = 0.504348889819882;
constexpr double kN = 0.97992470462083;        // sin S0, S0 = 78 deg 30' (standard parallel)
constexpr double kMinusN = -0.97992470462083;  // stored on its own, not negated at run time
// rho0 * tan^n(S0/2 + 45 deg), metres; rho0 = 0.9999 R cot S0, R the Gaussian sphere's radius.
constexpr double kRho0TanS0 = 12310230.12797036;
}  // namespace

PlanarPoint BesselToKrovak(double latitude, double longitude) {
    // Ellipsoid -> Gaussian sphere (latitude U, longitude alpha * lambda).
    const double sinPhi = std::sin(latitude);
    const double q1 = 1 - kE * sinPhi;
    const double q2 = q1 / (1 + kE * sinPhi);
    const double q3 = (1 + sinPhi) * (1 + sinPhi);
    const double q4 = q3 / (1 - sinPhi * sinPhi);  // tan^2(45 deg + phi/2)
    const double q5 = std::exp(kE * std::log(q2)) * q4;
    const double q6 = std::exp(kAlpha * std::log(q5)) * kKSquared;  // tan^2(45 deg + U/2)
    const double sinU = (q6 - 1) / (q6 + 1);
    const double cosU = std::sqrt(1 - sinU * sinU);

    // Rotation to cartographic latitude S and longitude D; V counts from the pole's meridian,
    // positive to the west.
    const double sinAlphaLambda = std::sin(kAlpha * longitude);
    const double cosAlphaLambda = std::cos(kAlpha * longitude);
    const double cosV = kCosAlphaLambdaK * cosAlphaLambda + kSinAlphaLambdaK * sinAlphaLambda;
    const double sinV = kSinAlphaLambdaK * cosAlphaLambda - kCosAlphaLambdaK * sinAlphaLambda;
    const double sinS = kSinUK * sinU + kCosUK * cosU * cosV;
    const double cosS = std::sqrt(1 - sinS * sinS);
    const double sinD = sinV * cosU / cosS;
    const double d = std::atan(sinD / std::sqrt(1 - sinD * sinD));

    // Cone -> plane.
    const double epsilon = kN * d;
    const double rho = std::exp(std::log((1 + sinS) / cosS) * kMinusN) * kRho0TanS0;
    return {std::cos(epsilon) * rho, std::sin(epsilon) * rho};
}

}  // namespace quelbex
