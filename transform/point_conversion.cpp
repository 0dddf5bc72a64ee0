#include "point_conversion.h"

#include <cmath>

namespace quelbex {

namespace {
// WGS84 ellipsoid.
constexpr double kWgsA = 6378137.0;
constexpr double kWgsBOverA = 0.9966471893352525;  // e^2 ~ 0.0066943800, 1/f ~ 298.257223563

// WGS84 -> S-JTSK datum shift. The rotations are 4.99821", 1.58676" and 5.26110" held in
// radians; as positive numbers in the matrix rows (1, rz, -ry), (-rz, 1, rx), (ry, -rx, 1) they
// are the coordinate-frame convention (position-vector convention with all three negated).
constexpr double kRx = 2.423200589058494e-05;
constexpr double kRy = 7.692829566373672e-06;
constexpr double kRz = 2.55065325768538e-05;
constexpr double kScale = 0.999996457;  // -3.543 ppm
constexpr double kTx = -570.69;         // m
constexpr double kTy = -85.69;          // m
constexpr double kTz = -462.84;         // m

// Bessel 1841 ellipsoid. a/b is a stored constant of its own, not 1 / (b/a).
constexpr double kBesselA = 6377397.15508;
constexpr double kBesselBOverA = 0.9966572268184174;  // e^2 ~ 0.0066743722
constexpr double kBesselAOverB = 1.0033539847919968;
}  // namespace

Cartesian GeodeticToGeocentric(double latitude, double longitude, double height) {
    const double e2 = 1 - kWgsBOverA * kWgsBOverA;
    const double sinPhi = std::sin(latitude);
    const double n = kWgsA / std::sqrt(1 - e2 * sinPhi * sinPhi);  // prime-vertical radius
    const double cosPhi = std::cos(latitude);
    return {std::cos(longitude) * (cosPhi * (n + height)),
            std::sin(longitude) * (cosPhi * (n + height)), sinPhi * (n * (1 - e2) + height)};
}

Cartesian DatumShift(const Cartesian& wgs) {
    // Scale multiplies the rotated vector; the translation is added last, neither rotated nor
    // scaled.
    return {(wgs.X + kRz * wgs.Y - kRy * wgs.Z) * kScale + kTx,
            (-kRz * wgs.X + wgs.Y + kRx * wgs.Z) * kScale + kTy,
            (kRy * wgs.X - kRx * wgs.Y + wgs.Z) * kScale + kTz};
}

Geographic GeocentricToBessel(const Cartesian& bessel) {
    const double p = std::sqrt(bessel.Y * bessel.Y + bessel.X * bessel.X);
    const double e2 = 1 - kBesselBOverA * kBesselBOverA;
    const double theta = std::atan(bessel.Z * kBesselAOverB / p);  // parametric latitude
    const double sinTheta = std::sin(theta);
    const double cosTheta = std::cos(theta);
    const double sin3 = sinTheta * sinTheta * sinTheta;
    const double cos3 = cosTheta * cosTheta * cosTheta;
    // e^2 (a/b) a is the second eccentricity squared times b, formed exactly this way.
    const double latitude =
        std::atan((bessel.Z + e2 * kBesselAOverB * kBesselA * sin3) / (p - e2 * kBesselA * cos3));
    // Half-angle form: finite wherever X + p != 0, i.e. everywhere but the -X half-axis.
    const double longitude = 2 * std::atan(bessel.Y / (bessel.X + p));
    return {latitude, longitude};
}

void ConvertPoint(PointConversion& conversion, double latitude, double longitude) {
    const Cartesian wgs = GeodeticToGeocentric(latitude, longitude, 0);
    conversion.WgsX = wgs.X;
    conversion.WgsY = wgs.Y;
    conversion.WgsZ = wgs.Z;
    const Cartesian bessel = DatumShift(wgs);
    conversion.BesselX = bessel.X;
    conversion.BesselY = bessel.Y;
    conversion.BesselZ = bessel.Z;
    const Geographic geographic = GeocentricToBessel(bessel);
    conversion.LatBessel = geographic.Latitude;
    conversion.LonBessel = geographic.Longitude;
    const PlanarPoint planar = BesselToKrovak(geographic.Latitude, geographic.Longitude);
    conversion.KrovakX = planar.X;
    conversion.KrovakY = planar.Y;
}

}  // namespace quelbex
