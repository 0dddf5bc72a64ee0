#include "transform/modified_krovak.h"

namespace quelbex {
namespace {

// Centre of the polynomial, m (southing, westing).
constexpr double kX0 = 1089000.0;
constexpr double kY0 = 654000.0;

// The defining coefficients of S-JTSK/05's projection (EPSG method 1042, Krovak Modified), as
// IOGP Geomatics Guidance Note 7-2 lists them with its worked example, which
// ModifiedKrovak.ReproducesTheGuidanceNotesWorkedExampleBothWays meets; units m, then
// 1/m^(k-1) for the terms of degree k.
constexpr double kC1 = 2.946529277E-02;
constexpr double kC2 = 2.515965696E-02;
constexpr double kC3 = 1.193845912E-07;
constexpr double kC4 = -4.668270147E-07;
constexpr double kC5 = 9.233980362E-12;
constexpr double kC6 = 1.523735715E-12;
constexpr double kC7 = 1.696780024E-18;
constexpr double kC8 = 4.408314235E-18;
constexpr double kC9 = -8.331083518E-24;
constexpr double kC10 = -3.689471323E-24;

// dX, dY at (xr, yr) = (X - X0, Y - Y0). The terms of degree three and four reach a few
// millimetres at the edge of the country; every product stays well inside double precision.
PlanarPoint Correction(double xr, double yr) {
    const double x2 = xr * xr;
    const double y2 = yr * yr;
    const double xy = xr * yr;
    const double x2MinusY2 = x2 - y2;
    const double quartic = x2 * x2 + y2 * y2 - 6 * x2 * y2;
    const double dx = kC1 + kC3 * xr - kC4 * yr - 2 * kC6 * xy + kC5 * x2MinusY2 +
                      kC7 * xr * (x2 - 3 * y2) - kC8 * yr * (3 * x2 - y2) +
                      4 * kC9 * xy * x2MinusY2 + kC10 * quartic;
    const double dy = kC2 + kC3 * yr + kC4 * xr + 2 * kC5 * xy + kC6 * x2MinusY2 +
                      kC8 * xr * (x2 - 3 * y2) + kC7 * yr * (3 * x2 - y2) -
                      4 * kC10 * xy * x2MinusY2 + kC9 * quartic;
    return {dx, dy};
}

}  // namespace

PlanarPoint ToModifiedPlane(PlanarPoint krovak) {
    const PlanarPoint d = Correction(krovak.X - kX0, krovak.Y - kY0);
    return {krovak.X - d.X + kSjtsk05FalseOrigin, krovak.Y - d.Y + kSjtsk05FalseOrigin};
}

PlanarPoint FromModifiedPlane(PlanarPoint modified) {
    const double x = modified.X - kSjtsk05FalseOrigin;
    const double y = modified.Y - kSjtsk05FalseOrigin;
    const PlanarPoint d = Correction(x - kX0, y - kY0);
    return {x + d.X, y + d.Y};
}

PlanarPoint BesselToModifiedKrovak(double latitude, double longitude) {
    return ToModifiedPlane(GeographicToKrovak<double>(kSjtsk05Krovak, latitude, longitude));
}

Geographic ModifiedKrovakToBessel(PlanarPoint modified) {
    const PlanarPoint krovak = FromModifiedPlane(modified);
    return KrovakToGeographic(kSjtsk05Krovak, krovak.X, krovak.Y);
}

}  // namespace quelbex
