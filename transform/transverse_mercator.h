// The conformal latitude and Krüger's transverse Mercator series on any ellipsoid: UTM on WGS84,
// ETRS89-TM33 and TM34 on GRS80, and the isometric latitude of the Lambert conic.
#pragma once

#include <array>

namespace quelbex {

// An ellipsoid's eccentricity, squared and plain, as the conformal latitude takes it.
struct Eccentricity {
    double E2;
    double E;
};

// Flattening -> eccentricity, the square root taken at run time (not every compiler folds it).
Eccentricity EccentricityOf(double flattening);

// The tangent of the conformal latitude from that of the geodetic one. The isometric latitude is
// asinh of it.
double ConformalTangent(const Eccentricity& ellipsoid, double tau);

// Its inverse by Newton's method, which doubles the correct digits each step from tau' itself.
double GeodeticTangent(const Eccentricity& ellipsoid, double conformalTangent);

// Krüger's series to sixth order in the third flattening n for one ellipsoid and central scale.
struct TransverseMercator {
    Eccentricity Shape;
    std::array<double, 6> Alpha;  // conformal sphere -> projection (Karney 2011, eq. 35)
    std::array<double, 6> Beta;   // and back (eq. 36)
    double ScaledRadius;          // central scale times the rectifying radius, m
};

TransverseMercator TransverseMercatorOf(double semiMajorAxis, double flattening, double scale);

// The two ellipsoids in use, each with UTM's scale 0.9996.
const TransverseMercator& UtmOnWgs84();
const TransverseMercator& UtmOnGrs80();

// Latitude and longitude from the central meridian (radians) -> metres east of the central
// meridian and north of the equator, no false origin. Its own error is below 5 nm within 3900 km
// of the central meridian (Karney, J. Geodesy 85, 2011).
void TransverseMercatorForward(const TransverseMercator& tm, double latitude, double longitude,
                               double& east, double& north);

// The way back: latitude and longitude from the central meridian (radians).
void TransverseMercatorInverse(const TransverseMercator& tm, double east, double north,
                               double& latitude, double& longitude);

}  // namespace quelbex
