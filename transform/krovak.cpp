#include "transform/krovak.h"

#include <cmath>
#include <limits>

#include "transform/elementary/elementary.h"

namespace quelbex {

template <class Real>
Planar2<Real> GeographicToKrovak(const KrovakConstants& k, Real latitude,
                                 std::type_identity_t<Real> longitude) {
    using elementary::atan, elementary::cos, elementary::exp, elementary::log, elementary::sin,
        std::sqrt;
    // Ellipsoid -> Gaussian sphere (latitude U, longitude alpha * lambda).
    const Real sinPhi = sin(latitude);
    const Real q1 = 1 - k.E * sinPhi;
    const Real q2 = q1 / (1 + k.E * sinPhi);
    const Real q3 = (1 + sinPhi) * (1 + sinPhi);
    const Real q4 = q3 / (1 - sinPhi * sinPhi);  // tan^2(45 deg + phi/2)
    const Real q5 = exp(k.E * log(q2)) * q4;
    const Real q6 = exp(k.Alpha * log(q5)) * k.KSquared;  // tan^2(45 deg + U/2)
    const Real sinU = (q6 - 1) / (q6 + 1);
    const Real cosU = sqrt(1 - sinU * sinU);

    // Rotation to cartographic latitude S and longitude D; V counts from the pole's meridian,
    // positive to the west.
    const Real sinAlphaLambda = sin(k.Alpha * longitude);
    const Real cosAlphaLambda = cos(k.Alpha * longitude);
    const Real cosV = k.CosAlphaLambdaK * cosAlphaLambda + k.SinAlphaLambdaK * sinAlphaLambda;
    const Real sinV = k.SinAlphaLambdaK * cosAlphaLambda - k.CosAlphaLambdaK * sinAlphaLambda;
    const Real sinS = k.SinUK * sinU + k.CosUK * cosU * cosV;
    const Real cosS = sqrt(1 - sinS * sinS);
    const Real sinD = sinV * cosU / cosS;
    const Real d = atan(sinD / sqrt(1 - sinD * sinD));

    // Cone -> plane.
    const Real epsilon = k.N * d;
    const Real rho = exp(log((1 + sinS) / cosS) * k.MinusN) * k.Rho0TanS0;
    return {cos(epsilon) * rho, sin(epsilon) * rho};
}

template <class Real>
Geographic2<Real> KrovakToGeographic(const KrovakConstants& k, Real x,
                                     std::type_identity_t<Real> y) {
    using elementary::atan, elementary::atan2, elementary::cos, elementary::exp, elementary::log,
        elementary::sin, elementary::tanh, std::fabs, std::sqrt;
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    // Plane -> cone: rho = rho0 tan^n(S0/2 + 45 deg) / tan^n(S/2 + 45 deg), eps = n D.
    const Real rho = sqrt(x * x + y * y);
    // Not at the apex of the cone (where D is undefined), and a point at all.
    const FlagsOf<Real> onCone = Both(rho > 0.0, rho < inf);
    const Real d = atan2(y, x) / k.N;
    const Real t = exp(log(k.Rho0TanS0 / rho) / k.N);  // tan(45 deg + S/2)
    const Real sinS = (t * t - 1) / (t * t + 1);
    const Real cosS = 2 * t / (t * t + 1);

    // Rotation back from the cartographic pole: the same rotation as forward, transposed. V is
    // known only through cos U cos V and cos U sin V, which is all the longitude needs.
    const Real sinD = sin(d);
    const Real cosD = cos(d);
    const Real sinU = k.SinUK * sinS - k.CosUK * cosS * cosD;
    const Real cosUCosV = k.SinUK * cosS * cosD + k.CosUK * sinS;
    const Real cosUSinV = cosS * sinD;
    // alpha lambda = alpha lambdaK - V.
    const Real cosUCosAlphaLambda = k.CosAlphaLambdaK * cosUCosV + k.SinAlphaLambdaK * cosUSinV;
    const Real cosUSinAlphaLambda = k.SinAlphaLambdaK * cosUCosV - k.CosAlphaLambdaK * cosUSinV;
    const Real longitude = atan2(cosUSinAlphaLambda, cosUCosAlphaLambda) / k.Alpha;

    // Gaussian sphere -> ellipsoid. Forward, tan^2(45 deg + U/2) = k^2 q5^alpha with
    // q5 = tan^2(45 deg + phi/2) ((1 - e sin phi) / (1 + e sin phi))^e, so ln q5 is known; solve
    // ln((1 + s) / (1 - s)) + e ln((1 - e s) / (1 + e s)) = ln q5 for s = sin phi.
    const Real lnQ5 = log((1 + sinU) / (1 - sinU) / k.KSquared) / k.Alpha;
    const double e = k.E;
    const double e2 = e * e;
    const Real sinChi = tanh(lnQ5 / 2);                  // conformal latitude: the sphere's answer
    Real s = sinChi * (1 + e2 * (1 - sinChi * sinChi));  // phi - chi ~ e^2 sin chi cos chi
    constexpr int kMaxSteps = 10;
    constexpr double kStepBound = 1e-9;
    FlagsOf<Real> done = Real{} < -inf;  // false in every lane
    for (int i = 0; i < kMaxSteps && !All(done); ++i) {
        const Real f = log((1 + s) / (1 - s)) + e * log((1 - e * s) / (1 + e * s)) - lnQ5;
        const Real slope = 2 * (1 - e2) / ((1 - s * s) * (1 - e2 * s * s));  // df/ds
        const Real step = f / slope;
        s = Where(done, s, s - step);
        done = Either(done, fabs(step) < kStepBound);
    }
    const FlagsOf<Real> found = Both(onCone, done);
    const Real nanReal = Real{} * nan;
    return {Where(found, atan(s / sqrt(1 - s * s)), nanReal), Where(found, longitude, nanReal)};
}

template <class Real>
Planar2<Real> BesselToKrovak(Real latitude, std::type_identity_t<Real> longitude) {
    return GeographicToKrovak<Real>(kSjtskKrovak, latitude, longitude);
}

template <class Real>
Geographic2<Real> KrovakToBessel(Real x, std::type_identity_t<Real> y) {
    return KrovakToGeographic<Real>(kSjtskKrovak, x, y);
}

template Planar2<double> GeographicToKrovak<double>(const KrovakConstants&, double, double);
template Planar2<TwoLanes> GeographicToKrovak<TwoLanes>(const KrovakConstants&, TwoLanes, TwoLanes);
template Planar2<FourLanes> GeographicToKrovak<FourLanes>(const KrovakConstants&, FourLanes,
                                                          FourLanes);
template Geographic2<double> KrovakToGeographic<double>(const KrovakConstants&, double, double);
template Geographic2<TwoLanes> KrovakToGeographic<TwoLanes>(const KrovakConstants&, TwoLanes,
                                                            TwoLanes);
template Geographic2<FourLanes> KrovakToGeographic<FourLanes>(const KrovakConstants&, FourLanes,
                                                              FourLanes);
template Geographic2<double> KrovakToBessel<double>(double, double);
template Geographic2<TwoLanes> KrovakToBessel<TwoLanes>(TwoLanes, TwoLanes);
template Geographic2<FourLanes> KrovakToBessel<FourLanes>(FourLanes, FourLanes);
template Planar2<double> BesselToKrovak<double>(double, double);
template Planar2<TwoLanes> BesselToKrovak<TwoLanes>(TwoLanes, TwoLanes);
template Planar2<FourLanes> BesselToKrovak<FourLanes>(FourLanes, FourLanes);

}  // namespace quelbex
