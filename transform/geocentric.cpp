#include "transform/geocentric.h"

#include <cmath>

namespace quelbex {

template <class Real>
Cartesian3<Real> GeodeticToGeocentric(Real latitude, std::type_identity_t<Real> longitude,
                                      double height) {
    using std::cos, std::sin, std::sqrt;
    const double e2 = 1 - kWgsBOverA * kWgsBOverA;
    const Real sinPhi = sin(latitude);
    const Real n = kWgsA / sqrt(1 - e2 * sinPhi * sinPhi);  // prime-vertical radius, m
    const Real cosPhi = cos(latitude);
    return {cos(longitude) * (cosPhi * (n + height)), sin(longitude) * (cosPhi * (n + height)),
            sinPhi * (n * (1 - e2) + height)};
}

template <class Real>
Geographic2<Real> GeocentricToBessel(const Cartesian3<Real>& bessel) {
    using std::atan, std::cos, std::sin, std::sqrt;
    const Real p = sqrt(bessel.Y * bessel.Y + bessel.X * bessel.X);  // distance from the Z axis
    const double e2 = 1 - kBesselBOverA * kBesselBOverA;
    const Real theta = atan(bessel.Z * kBesselAOverB / p);  // parametric latitude
    const Real sinTheta = sin(theta);
    const Real cosTheta = cos(theta);
    const Real sin3 = sinTheta * sinTheta * sinTheta;
    const Real cos3 = cosTheta * cosTheta * cosTheta;
    // e^2 (a/b) a is the second eccentricity squared times b, formed exactly this way.
    const Real latitude =
        atan((bessel.Z + e2 * kBesselAOverB * kBesselA * sin3) / (p - e2 * kBesselA * cos3));
    // Half-angle form of the longitude rather than atan2: the published form.
    const Real longitude = 2 * atan(bessel.Y / (bessel.X + p));
    return {latitude, longitude};
}

template Cartesian3<double> GeodeticToGeocentric<double>(double, double, double);
template Cartesian3<TwoLanes> GeodeticToGeocentric<TwoLanes>(TwoLanes, TwoLanes, double);
template Geographic2<double> GeocentricToBessel<double>(const Cartesian3<double>&);
template Geographic2<TwoLanes> GeocentricToBessel<TwoLanes>(const Cartesian3<TwoLanes>&);

}  // namespace quelbex
