/*
 * Converts latitude and longitude in radians to map grid coordinates and back, and geodetic points
 * to geocentric metres and back. Each conic or azimuthal projection has a builder that derives its
 * constants once, and a forward and inverse function that take those constants unchanged. The two
 * grid dispatchers at the end fetch cached European constants for these, or call the transverse
 * Mercator routines and add the false easting and central meridian here. Longitudes are taken
 * relative to the projection's meridian and wrapped before projecting, then wrapped again after
 * inverting.
 */
#include "transform/etrs89_grids.h"

#include <cmath>
#include <numbers>

#include "transform/angle.h"
#include "transform/cuzk_conversion.h"
#include "transform/elementary/elementary.h"
#include "transform/elementary/more_functions.h"

namespace quelbex {

namespace {

constexpr double kPi = std::numbers::pi;

// Angle difference in -pi..pi; std::remainder is exact.
double Wrapped(double angle) {
    // 190 degrees becomes -170. Both ends can occur, because ties go to the even quotient: pi
    // stays pi, but 3 pi gives -pi.
    return std::remainder(angle, 2 * kPi);
}

// cos from sin for an angle within +-90 deg, without losing digits near +-1.
double CosFromSin(double s) {
    // Near |s| = 1 the subtraction 1 - s is exact, while s * s would already have been rounded.
    // Needs |s| <= 1; beyond that the root is NaN.
    return std::sqrt((1 - s) * (1 + s));
}

// q of the Guidance Note from sin(latitude); -(1/2e) ln((1 - e s) / (1 + e s)) is atanh(e s) / e.
double AuthalicQ(double e2, double e, double s) {
    // Needs e > 0, since a sphere would divide zero by zero. As e shrinks the result tends to 2 s,
    // so q at the pole tends to 2.
    return (1 - e2) * (s / (1 - e2 * s * s) + elementary::atanh(e * s) / e);
}

double IsometricLatitude(const Eccentricity& shape, double latitude) {
    // LccInverse undoes these steps in reverse order: sinh, GeodeticTangent, then atan.
    return elementary::asinh(ConformalTangent(shape, elementary::tan(latitude)));
}

const LambertAzimuthalEqualArea& EtrsLaea() {
    // Built on the first call and shared by later ones; the language makes this initialisation
    // thread-safe.
    static const LambertAzimuthalEqualArea p =
        LambertAzimuthalEqualAreaOf(kGrs80SemiMajorAxis, kGrs80Flattening, DegreesToRadians(52.0),
                                    DegreesToRadians(10.0), 4321000.0, 3210000.0);
    return p;
}

const LambertConicConformal& EtrsLcc() {
    static const LambertConicConformal p = LambertConicConformalOf(
        kGrs80SemiMajorAxis, kGrs80Flattening, DegreesToRadians(35.0), DegreesToRadians(65.0),
        DegreesToRadians(52.0), DegreesToRadians(10.0), 4000000.0, 2800000.0);
    return p;
}

constexpr double kTmFalseEasting = 500000.0;

double TmCentralMeridian(Etrs89Grid grid) {
    // Every grid other than Tm33 gets 21 degrees, so call this for the two transverse Mercator
    // grids only.
    return DegreesToRadians(grid == Etrs89Grid::Tm33 ? 15.0 : 21.0);
}

}  // namespace

LambertAzimuthalEqualArea LambertAzimuthalEqualAreaOf(double semiMajorAxis, double flattening,
                                                      double latitude0, double longitude0,
                                                      double falseEasting, double falseNorthing) {
    LambertAzimuthalEqualArea p{};
    p.E2 = flattening * (2 - flattening);
    p.E = std::sqrt(p.E2);
    // The order matters from here: QPole scales SinBeta0 and Rq, and D needs both Rq and CosBeta0.
    p.QPole = AuthalicQ(p.E2, p.E, 1.0);
    const double sinPhi0 = elementary::sin(latitude0);
    p.SinBeta0 = AuthalicQ(p.E2, p.E, sinPhi0) / p.QPole;
    p.CosBeta0 = CosFromSin(p.SinBeta0);
    p.Rq = semiMajorAxis * std::sqrt(p.QPole / 2);
    // Ratio of the origin parallel's radius on the ellipsoid to its radius on the authalic sphere.
    // CosBeta0 is a divisor, so the origin must not be a pole.
    p.D = semiMajorAxis * elementary::cos(latitude0) /
          (std::sqrt(1 - p.E2 * sinPhi0 * sinPhi0) * p.Rq * p.CosBeta0);
    p.Latitude0 = latitude0;
    p.Longitude0 = longitude0;
    p.FalseEasting = falseEasting;
    p.FalseNorthing = falseNorthing;
    return p;
}

GridPoint LaeaForward(const LambertAzimuthalEqualArea& p, double latitude, double longitude) {
    const double sinBeta = AuthalicQ(p.E2, p.E, elementary::sin(latitude)) / p.QPole;
    const double cosBeta = CosFromSin(sinBeta);
    const double dLambda = Wrapped(longitude - p.Longitude0);
    const double sinDLambda = elementary::sin(dLambda);
    const double cosDLambda = elementary::cos(dLambda);
    // At the origin the sum is 1 + 1, so b = Rq. At the point opposite the origin the sum falls to
    // zero and b has no finite value.
    const double b =
        p.Rq * std::sqrt(2 / (1 + p.SinBeta0 * sinBeta + p.CosBeta0 * cosBeta * cosDLambda));
    // Northing is divided by D and easting multiplied by it, so the two stretches cancel in area.
    return {p.FalseNorthing + b / p.D * (p.CosBeta0 * sinBeta - p.SinBeta0 * cosBeta * cosDLambda),
            p.FalseEasting + b * p.D * (cosBeta * sinDLambda)};
}

Geographic LaeaInverse(const LambertAzimuthalEqualArea& p, const GridPoint& point) {
    const double x = point.Easting - p.FalseEasting;
    const double y = point.Northing - p.FalseNorthing;
    // x / D and D * y undo the forward stretches, leaving plain distances on the authalic sphere's
    // map.
    const double rho = std::sqrt((x / p.D) * (x / p.D) + (p.D * y) * (p.D * y));
    // The centre has no direction, and rho is a divisor below.
    if (rho == 0) {
        return {p.Latitude0, p.Longitude0};
    }
    // C = 2 asin(s): its sine and cosine straight from s.
    const double s = rho / (2 * p.Rq);
    const double sinC = 2 * s * CosFromSin(s);
    const double cosC = 1 - 2 * s * s;
    const double sinBeta = cosC * p.SinBeta0 + p.D * y * sinC * p.CosBeta0 / rho;
    const double beta = elementary::atan2(sinBeta, CosFromSin(sinBeta));
    const double e2 = p.E2;
    const double e4 = e2 * e2;
    const double e6 = e4 * e2;
    double phi = beta + (e2 / 3 + 31 * e4 / 180 + 517 * e6 / 5040) * elementary::sin(2 * beta) +
                 (23 * e4 / 360 + 251 * e6 / 3780) * elementary::sin(4 * beta) +
                 (761 * e6 / 45360) * elementary::sin(6 * beta);
    // Newton on q(phi) = qP sin(beta); dq/dphi = 2 (1 - e^2) cos(phi) / (1 - e^2 sin^2 phi)^2.
    // The series leaves 2.5e-10 rad at most, which one step squares away; none at the poles.
    const double cosPhi = elementary::cos(phi);
    // cos(phi) divides the Newton step, and q is flat at the poles, so there the series value
    // stands.
    if (cosPhi > 1e-9) {
        const double sinPhi = elementary::sin(phi);
        const double w = 1 - e2 * sinPhi * sinPhi;
        phi += (p.QPole * sinBeta - AuthalicQ(e2, p.E, sinPhi)) * w * w / (2 * (1 - e2) * cosPhi);
    }
    // Both arguments carry the same positive factor D, which leaves the angle unchanged and avoids
    // dividing x by D.
    const double lambda = elementary::atan2(
        x * sinC, p.D * rho * p.CosBeta0 * cosC - p.D * p.D * y * p.SinBeta0 * sinC);
    return {phi, Wrapped(p.Longitude0 + lambda)};
}

LambertConicConformal LambertConicConformalOf(double semiMajorAxis, double flattening,
                                              double parallel1, double parallel2,
                                              double latitudeOfOrigin, double longitudeOfOrigin,
                                              double falseEasting, double falseNorthing) {
    LambertConicConformal p{};
    p.Shape = EccentricityOf(flattening);
    // Radius of the parallel at phi, as a fraction of the semi-major axis.
    const auto m = [&](double phi) {
        const double sinPhi = elementary::sin(phi);
        return elementary::cos(phi) / std::sqrt(1 - p.Shape.E2 * sinPhi * sinPhi);
    };
    const double psi1 = IsometricLatitude(p.Shape, parallel1);
    const double psi2 = IsometricLatitude(p.Shape, parallel2);
    // For parallels 35 and 65 degrees on a sphere: ln(0.8192 / 0.4226) / (1.5065 - 0.6528) =
    // 0.775. Parallels mirrored about the equator give N = 0, which the next line cannot divide
    // by.
    p.N = (elementary::log(m(parallel1)) - elementary::log(m(parallel2))) / (psi2 - psi1);
    // Chosen so that N times the map radius at parallel1 equals a m(parallel1), which makes that
    // parallel true to scale. AF takes the sign of N.
    p.AF = semiMajorAxis * m(parallel1) * elementary::exp(p.N * psi1) / p.N;
    // Same expression as r in LccForward, so the two cancel at the origin and leave the false
    // northing.
    p.RhoF = p.AF * elementary::exp(-p.N * IsometricLatitude(p.Shape, latitudeOfOrigin));
    p.Longitude0 = longitudeOfOrigin;
    p.FalseEasting = falseEasting;
    p.FalseNorthing = falseNorthing;
    return p;
}

GridPoint LccForward(const LambertConicConformal& p, double latitude, double longitude) {
    const double r = p.AF * elementary::exp(-p.N * IsometricLatitude(p.Shape, latitude));
    // Wrap before scaling: with N = 0.775, an unwrapped full turn would rotate the point by 279
    // degrees instead of none.
    const double theta = p.N * Wrapped(longitude - p.Longitude0);
    return {p.FalseNorthing + p.RhoF - r * elementary::cos(theta),
            p.FalseEasting + r * elementary::sin(theta)};
}

Geographic LccInverse(const LambertConicConformal& p, const GridPoint& point) {
    // For a cone opening south (n < 0) r and theta change sign together.
    const double sign = p.N < 0 ? -1.0 : 1.0;
    const double x = sign * (point.Easting - p.FalseEasting);
    const double y = sign * (p.RhoF - (point.Northing - p.FalseNorthing));
    const double r = sign * std::sqrt(x * x + y * y);
    const double theta = elementary::atan2(x, y);
    // Solves r = AF exp(-N psi) for psi. r and AF share the sign of N, so the logarithm's argument
    // is positive away from the apex.
    const double psi = -elementary::log(r / p.AF) / p.N;
    const double latitude = elementary::atan(GeodeticTangent(p.Shape, elementary::sinh(psi)));
    return {latitude, Wrapped(p.Longitude0 + theta / p.N)};
}

GridPoint Etrs89GridFromGeographic(Etrs89Grid grid, double latitude, double longitude) {
    switch (grid) {
        case Etrs89Grid::Laea:
            return LaeaForward(EtrsLaea(), latitude, longitude);
        case Etrs89Grid::Lcc:
            return LccForward(EtrsLcc(), latitude, longitude);
        case Etrs89Grid::Tm33:
        case Etrs89Grid::Tm34:
            break;
    }
    double east = 0;
    double north = 0;
    // The projection works from its central meridian, so the difference goes in here and the
    // inverse adds the meridian back.
    TransverseMercatorForward(UtmOnGrs80(), latitude, Wrapped(longitude - TmCentralMeridian(grid)),
                              east, north);
    return {north, kTmFalseEasting + east};
}

Geographic GeographicFromEtrs89Grid(Etrs89Grid grid, const GridPoint& point) {
    switch (grid) {
        case Etrs89Grid::Laea:
            return LaeaInverse(EtrsLaea(), point);
        case Etrs89Grid::Lcc:
            return LccInverse(EtrsLcc(), point);
        case Etrs89Grid::Tm33:
        case Etrs89Grid::Tm34:
            break;
    }
    double latitude = 0;
    double longitude = 0;
    TransverseMercatorInverse(UtmOnGrs80(), point.Easting - kTmFalseEasting, point.Northing,
                              latitude, longitude);
    return {latitude, Wrapped(TmCentralMeridian(grid) + longitude)};
}

Cartesian Grs80GeocentricFromGeographic(const GeodeticPoint& point) {
    return GeographicToGeocentric<double>(kGrs80, point.Latitude, point.Longitude, point.Height);
}

GeodeticPoint Grs80GeographicFromGeocentric(const Cartesian& geocentric) {
    Geographic g = GeocentricToGeographic(kGrs80, geocentric);
    // The chain's longitude is the half-angle form, which has no value on the Z axis and the -X
    // half-axis: there the longitude is 0 (at a pole any would do) and 180 degrees. On the Z axis
    // Bowring's step divides by a rounding error of either sign: the pole is the Z's.
    if (geocentric.Y == 0 && geocentric.X <= 0 && (geocentric.X != 0 || geocentric.Z != 0)) {
        // The centre is excluded by the condition above. For X = Y = 0 and negative Z this gives
        // longitude 0 and latitude -pi/2; on the -X half-axis the computed latitude is kept.
        g.Longitude = geocentric.X == 0 ? 0.0 : std::numbers::pi;
        if (geocentric.X == 0) {
            g.Latitude = std::copysign(std::numbers::pi / 2, geocentric.Z);
        }
    }
    // The height along the normal: p cos(phi) + z sin(phi) - a^2 / N, well-conditioned at every
    // latitude, unlike p / cos(phi) - N near the poles.
    const double e2 = 1 - kGrs80.BOverA * kGrs80.BOverA;
    // Read the angles only after the axis cases have replaced them, since the height depends on
    // the corrected latitude.
    const double sinPhi = elementary::sin(g.Latitude);
    const double cosPhi = elementary::cos(g.Latitude);
    const double p = std::sqrt(geocentric.X * geocentric.X + geocentric.Y * geocentric.Y);
    // At a pole this reduces to |Z| - b, on the equator to p - a. The expression is stationary in
    // latitude at the true value, so a small latitude error changes the height only to second
    // order.
    const double height =
        p * cosPhi + geocentric.Z * sinPhi - kGrs80.A * std::sqrt(1 - e2 * sinPhi * sinPhi);
    return {g.Latitude, g.Longitude, height};
}

}  // namespace quelbex
