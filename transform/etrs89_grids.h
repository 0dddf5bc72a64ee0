// The ETRS89 grids of the Czech Republic and of European mapping, both ways: ETRS89-TM33 and
// TM34 (transverse Mercator zones 33 and 34), ETRS89-LAEA (equal-area, EPSG 3035), ETRS89-LCC
// (conformal conic, EPSG 3034), and geocentric X, Y, Z, all on GRS80. Latitude and longitude in
// radians.
#pragma once

#include "transform/geocentric.h"
#include "transform/transverse_mercator.h"

namespace quelbex {

// A grid point, metres with the false origin. The field order is not the axis order of every
// EPSG code: 3045/3046 (ETRS89-TM33/TM34), 3035 and 3034 give northing first; 25833/25834
// (ETRS89 / UTM 33N, 34N: the same numbers as TM33/TM34) give easting first.
struct GridPoint {
    double Northing = 0;
    double Easting = 0;
};

// Latitude, longitude (radians) and ellipsoidal height (m).
struct GeodeticPoint {
    double Latitude = 0;
    double Longitude = 0;
    double Height = 0;
};

// GRS80 (EPSG ellipsoid 7019) as the projections take it.
inline constexpr double kGrs80SemiMajorAxis = 6378137.0;
inline constexpr double kGrs80Flattening = 1 / 298.257222101;

// Lambert azimuthal equal-area (EPSG method 9820) on any ellipsoid, with its constants.
struct LambertAzimuthalEqualArea {
    double E2, E;               // eccentricity squared and plain
    double QPole;               // q at the pole
    double SinBeta0, CosBeta0;  // authalic latitude of the origin
    double Rq;                  // radius of the authalic sphere, m
    double D;                   // the scale that keeps the origin's meridian true
    double Latitude0, Longitude0;
    double FalseEasting, FalseNorthing;
};

LambertAzimuthalEqualArea LambertAzimuthalEqualAreaOf(double semiMajorAxis, double flattening,
                                                      double latitude0, double longitude0,
                                                      double falseEasting, double falseNorthing);

// The Guidance Note's formulas (EPSG Guidance Note 7-2) with the authalic latitude.
GridPoint LaeaForward(const LambertAzimuthalEqualArea& p, double latitude, double longitude);

// The way back. The Guidance Note's series from the authalic latitude alone is off by up to
// 2.5e-10 rad (1.6 mm; 0.35 mm at 50 deg N); one Newton step on q from it makes the latitude
// exact to rounding.
Geographic LaeaInverse(const LambertAzimuthalEqualArea& p, const GridPoint& point);

// Lambert conic conformal with two standard parallels (EPSG method 9802), on any ellipsoid. The
// Guidance Note's t is exp(-psi), psi the isometric latitude, which the conformal latitude of
// transverse_mercator.h gives both ways.
struct LambertConicConformal {
    Eccentricity Shape;
    double N;     // the cone constant
    double AF;    // a F, m
    double RhoF;  // radius of the parallel of the false origin, m
    double Longitude0;
    double FalseEasting, FalseNorthing;
};

// The two parallels must differ.
LambertConicConformal LambertConicConformalOf(double semiMajorAxis, double flattening,
                                              double parallel1, double parallel2,
                                              double latitudeOfOrigin, double longitudeOfOrigin,
                                              double falseEasting, double falseNorthing);

GridPoint LccForward(const LambertConicConformal& p, double latitude, double longitude);

// The way back, exact to rounding (Newton's method on the conformal latitude).
Geographic LccInverse(const LambertConicConformal& p, const GridPoint& point);

enum class Etrs89Grid {
    Tm33,  // EPSG 3045 (25833): TM zone 33, central meridian 15 deg E, k0 0.9996, FE 500 km
    Tm34,  // EPSG 3046 (25834): zone 34, central meridian 21 deg E
    Laea,  // EPSG 3035: centre 52 deg N 10 deg E, FE 4321 km, FN 3210 km
    Lcc,   // EPSG 3034: parallels 35 and 65 deg N, origin 52 deg N 10 deg E, FE 4000 km, FN 2800 km
};

// ETRS89 latitude and longitude (radians) -> the grid.
GridPoint Etrs89GridFromGeographic(Etrs89Grid grid, double latitude, double longitude);

// The way back, longitude in -pi..pi.
Geographic GeographicFromEtrs89Grid(Etrs89Grid grid, const GridPoint& point);

// Latitude, longitude (radians) and ellipsoidal height (m) on GRS80 <-> geocentric metres.
Cartesian Grs80GeocentricFromGeographic(const GeodeticPoint& point);

// The way back with the height; Bowring's single step (geocentric.h), so exact to rounding for
// points within some kilometres of the ellipsoid. On the Z axis the longitude is 0, on the -X
// half-axis 180 degrees; the centre has no point (NaN).
GeodeticPoint Grs80GeographicFromGeocentric(const Cartesian& geocentric);

}  // namespace quelbex
