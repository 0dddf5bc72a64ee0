// The Krovak oblique conformal conic projection of S-JTSK.
#pragma once

namespace quelbex {

struct PlanarPoint {
    double X = 0;  // metres, growing southwards (southing)
    double Y = 0;  // metres, growing westwards (westing)
};

// Bessel 1841 latitude and longitude (radians, longitude east of Greenwich) -> Krovak X and Y
// (metres). X = rho cos(eps), Y = rho sin(eps): no false origin and no sign change, so both are
// positive over the Czech Republic, with Y < X; Y is 0 on the meridian 24 deg 50' E and negative
// east of it. The exp/ln powers and the arctangent form of the inverse sine are kept on purpose:
// they are the published forms, and results agree with them to well below 1 mm.
// Divides by zero at the ellipsoid's poles and at the cartographic pole; the result there is
// whatever IEEE arithmetic gives, never a trap.
PlanarPoint BesselToKrovak(double latitude, double longitude);

}  // namespace quelbex
