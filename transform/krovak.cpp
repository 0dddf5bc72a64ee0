#include "transform/krovak.h"

#include <cmath>

namespace quelbex {

template <class Real>
Planar2<Real> BesselToKrovak(Real latitude, std::type_identity_t<Real> longitude) {
    using namespace krovak;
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

template Planar2<double> BesselToKrovak<double>(double, double);
template Planar2<TwoLanes> BesselToKrovak<TwoLanes>(TwoLanes, TwoLanes);

}  // namespace quelbex
