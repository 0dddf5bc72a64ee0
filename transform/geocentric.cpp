/*
 * Converts between latitude/longitude on an ellipsoid and geocentric metres, for one point or
 * several lanes at once. Two general templates hold the formulas and take the ellipsoid as an
 * argument; four thin stage functions bind them to WGS84 or Bessel 1841. Nothing is shared or kept
 * between calls, and no datum shift happens here, so the caller must supply coordinates already in
 * the matching frame.
 */
#include "transform/geocentric.h"

#include <cmath>

#include "transform/elementary/elementary.h"

namespace quelbex {

// Real is deduced from latitude alone; longitude must convert to it. The single height applies to
// every lane.
template <class Real>
Cartesian3<Real> GeographicToGeocentric(const Ellipsoid& ellipsoid, Real latitude,
                                        std::type_identity_t<Real> longitude, double height) {
    using elementary::cos, elementary::sin, std::sqrt;
    const double e2 = 1 - ellipsoid.BOverA * ellipsoid.BOverA;
    const Real sinPhi = sin(latitude);
    // Grows from a at the equator to a * a/b at the poles, for WGS84 from 6378137 m to about
    // 6399593.6 m. As e2 is below 1, the root never reaches zero.
    const Real n = ellipsoid.A / sqrt(1 - e2 * sinPhi * sinPhi);  // prime-vertical radius, m
    const Real cosPhi = cos(latitude);
    // cosPhi * (n + height) is the distance from the Z axis, which longitude splits into X and Y.
    // The factor 1 - e2 = (b/a)^2 shortens Z: at the pole with height 0 it leaves exactly b in
    // theory, about 6356752.3 m for WGS84.
    return {cos(longitude) * (cosPhi * (n + height)), sin(longitude) * (cosPhi * (n + height)),
            sinPhi * (n * (1 - e2) + height)};
}

template <class Real>
Geographic2<Real> GeocentricToGeographic(const Ellipsoid& ellipsoid,
                                         const Cartesian3<Real>& geocentric) {
    using elementary::atan, elementary::cos, elementary::sin, std::sqrt;
    const Real x = geocentric.X;
    const Real y = geocentric.Y;
    const Real z = geocentric.Z;
    const double a = ellipsoid.A;
    const double aOverB = ellipsoid.AOverB;
    const Real p = sqrt(y * y + x * x);  // distance from the Z axis
    // Comes from BOverA while theta uses the stored AOverB, so both fields must describe the same
    // ellipsoid.
    const double e2 = 1 - ellipsoid.BOverA * ellipsoid.BOverA;
    // On the surface z / p is (b/a)^2 tan(phi), so multiplying by a/b gives tan(theta) = (b/a)
    // tan(phi). Off the surface theta is only an approximation, which the latitude step below
    // refines once.
    const Real theta = atan(z * aOverB / p);  // parametric latitude
    const Real sinTheta = sin(theta);
    const Real cosTheta = cos(theta);
    const Real sin3 = sinTheta * sinTheta * sinTheta;
    const Real cos3 = cosTheta * cosTheta * cosTheta;
    // e^2 (a/b) a is the second eccentricity squared times b, formed exactly this way.
    const Real latitude = atan((z + e2 * aOverB * a * sin3) / (p - e2 * a * cos3));
    // Half-angle form of the longitude rather than atan2: the published form.
    const Real longitude = 2 * atan(y / (x + p));
    // The sign of x survives only in x + p, which picks the quadrant: x = -1, y = 1 gives p =
    // 1.4142, ratio 2.4142, arctangent 67.5 deg, doubled to 135 deg. Where x + p and y are both 0
    // the longitude is NaN.
    return {latitude, longitude};
}

template <class Real>
Cartesian3<Real> GeodeticToGeocentric(Real latitude, std::type_identity_t<Real> longitude,
                                      double height) {
    return GeographicToGeocentric<Real>(kWgs84, latitude, longitude, height);
}

template <class Real>
Geographic2<Real> GeocentricToBessel(const Cartesian3<Real>& bessel) {
    // Only the form of the coordinates changes; the input is already in the Bessel frame. The
    // height is lost.
    return GeocentricToGeographic(kBessel1841, bessel);
}

template <class Real>
Cartesian3<Real> BesselToGeocentric(Real latitude, std::type_identity_t<Real> longitude,
                                    double height) {
    // Height is measured from the Bessel ellipsoid, not from WGS84.
    return GeographicToGeocentric<Real>(kBessel1841, latitude, longitude, height);
}

template <class Real>
Geographic2<Real> GeocentricToWgs(const Cartesian3<Real>& wgs) {
    return GeocentricToGeographic(kWgs84, wgs);
}

template Cartesian3<double> GeographicToGeocentric<double>(const Ellipsoid&, double, double,
                                                           double);
template Cartesian3<TwoLanes> GeographicToGeocentric<TwoLanes>(const Ellipsoid&, TwoLanes, TwoLanes,
                                                               double);
template Cartesian3<FourLanes> GeographicToGeocentric<FourLanes>(const Ellipsoid&, FourLanes,
                                                                 FourLanes, double);
template Geographic2<double> GeocentricToGeographic<double>(const Ellipsoid&,
                                                            const Cartesian3<double>&);
template Geographic2<TwoLanes> GeocentricToGeographic<TwoLanes>(const Ellipsoid&,
                                                                const Cartesian3<TwoLanes>&);
template Geographic2<FourLanes> GeocentricToGeographic<FourLanes>(const Ellipsoid&,
                                                                  const Cartesian3<FourLanes>&);
template Cartesian3<double> GeodeticToGeocentric<double>(double, double, double);
template Cartesian3<TwoLanes> GeodeticToGeocentric<TwoLanes>(TwoLanes, TwoLanes, double);
template Cartesian3<FourLanes> GeodeticToGeocentric<FourLanes>(FourLanes, FourLanes, double);
template Geographic2<double> GeocentricToBessel<double>(const Cartesian3<double>&);
template Geographic2<TwoLanes> GeocentricToBessel<TwoLanes>(const Cartesian3<TwoLanes>&);
template Geographic2<FourLanes> GeocentricToBessel<FourLanes>(const Cartesian3<FourLanes>&);
template Cartesian3<double> BesselToGeocentric<double>(double, double, double);
template Cartesian3<TwoLanes> BesselToGeocentric<TwoLanes>(TwoLanes, TwoLanes, double);
template Cartesian3<FourLanes> BesselToGeocentric<FourLanes>(FourLanes, FourLanes, double);
template Geographic2<double> GeocentricToWgs<double>(const Cartesian3<double>&);
template Geographic2<TwoLanes> GeocentricToWgs<TwoLanes>(const Cartesian3<TwoLanes>&);
template Geographic2<FourLanes> GeocentricToWgs<FourLanes>(const Cartesian3<FourLanes>&);

}  // namespace quelbex
