// The modified Křovák projection of S-JTSK/05 (EPSG method 1042): the Křovák projection on the
// Bessel 1841 ellipsoid, then a polynomial correction of the plane of degree four, centred on
// X 1,089,000 m, Y 654,000 m, and the false origin of 5,000,000 m on both axes.
#pragma once

#include "transform/geocentric.h"
#include "transform/krovak.h"

namespace quelbex {

// The projection's constants in full double precision, from its defining parameters: Bessel
// 1841 as EPSG defines it (a 6377397.155 m, 1/f 299.1528128), latitude of the projection centre
// 49°30', longitude of origin 24°50' E, co-latitude of the cone axis 30°17'17.30311", pseudo
// standard parallel 78°30', scale 0.9999. Evaluated in 50-digit arithmetic and rounded once to
// double: e^2 = f (2 - f); alpha = sqrt(1 + e^2 cos^4(phi0) / (1 - e^2)); U0 = asin(sin(phi0) /
// alpha); k = tan(45° + U0/2) / (tan^alpha(45° + phi0/2) ((1 - e sin phi0) / (1 + e sin
// phi0))^(alpha e / 2)); R = a sqrt(1 - e^2) / (1 - e^2 sin^2(phi0)); rho0 = 0.9999 R cot S0;
// UK = 90° - cone axis. The test ModifiedKrovakConstants derives them again in long double.
//
// The cone axis: EPSG lists 30°17'17.303" (30.2881397222222°) for S-JTSK/05, rounded from the
// value of S-JTSK's own projection. That difference moves every X by 3.4 mm; the reference values
// of the ČÚZK method (tests/transform/data/cuzk_vectors.tsv) agree with the unrounded value to
// 2 micrometres and with the rounded one only to 3.4 mm.
inline constexpr KrovakConstants kSjtsk05Krovak{
    0.08169683122252751,  // e
    1.0005974983716484,   // alpha
    1.0068500186165952,   // k^2, k = 1.0034191639671803
    0.9074245049920777,   // cos(alpha lambdaK)
    0.4202151445865352,   // sin(alpha lambdaK)
    0.8634999695099853,   // sin UK, UK = 59°42'42.69689"
    0.5043488898136432,   // cos UK
    0.9799247046208296,   // n = sin 78°30'
    -0.9799247046208296,  // -n
    12310230.127817055,  // rho0 tan^n(S0/2 + 45°), m; R = 6380703.6105376 m, rho0 = 1298039.0046228
                         // m
};

// False northing and easting of S-JTSK/05, m.
inline constexpr double kSjtsk05FalseOrigin = 5000000.0;

// Křovák X, Y of the S-JTSK/05 projection (southing, westing, m, no false origin) -> S-JTSK/05
// X05, Y05 (m, with the false origin): X05 = X - dX + 5e6, Y05 = Y - dY + 5e6. dX, dY stay within
// 0.61 m over the correction table's area.
PlanarPoint ToModifiedPlane(PlanarPoint krovak);

// The inverse: X = X05 - 5e6 + dX, Y = Y05 - 5e6 + dY, with dX, dY evaluated at the corrected
// point rather than at the unknown uncorrected one, as the method defines it. Forward then
// inverse returns the point within 3 micrometres over the correction table's area and within
// 10 micrometres over X 900-1250 km, Y 400-950 km.
PlanarPoint FromModifiedPlane(PlanarPoint modified);

// S-JTSK/05 Bessel latitude and longitude (radians) -> X05, Y05 (m, with the false origin).
PlanarPoint BesselToModifiedKrovak(double latitude, double longitude);

// X05, Y05 (m, with the false origin) -> S-JTSK/05 Bessel latitude and longitude (radians);
// NaN where the inverse projection finds no point (see KrovakToGeographic).
Geographic ModifiedKrovakToBessel(PlanarPoint modified);

}  // namespace quelbex
