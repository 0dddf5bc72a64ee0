/*
 * Converts latitude and longitude to transverse Mercator metres and back through the conformal
 * latitude and a six-term series. TransverseMercatorOf works out the series coefficients and the
 * radius once for an ellipsoid and scale; the forward path then uses ConformalTangent and Alpha,
 * the inverse path Beta and GeodeticTangent. Angles are radians, longitudes count from the central
 * meridian, and false origins are left to the caller.
 */
#include "transform/transverse_mercator.h"

#include <cmath>

#include "transform/elementary/elementary.h"
#include "transform/elementary/more_functions.h"

namespace quelbex {

namespace {

// Krüger's coefficients in powers of n to n^6, as Karney gives them (J. Geodesy 85, 2011,
// eqs. 35 and 36).
double Poly(double n, std::array<double, 6> c) {
    double sum = 0;
    // Horner's scheme from the highest power down. c[0] belongs to n and c[5] to n^6: {1/2, -2/3,
    // ...} gives n/2 - 2n²/3 + .... There is no constant term, so on a sphere (n = 0) each
    // correction vanishes.
    for (int i = 5; i >= 0; --i) {
        sum = sum * n + c[static_cast<std::size_t>(i)];
    }
    return sum * n;
}

}  // namespace

Eccentricity EccentricityOf(double flattening) {
    const double e2 = flattening * (2 - flattening);
    return {e2, std::sqrt(e2)};
}

double ConformalTangent(const Eccentricity& ellipsoid, double tau) {
    const double e = ellipsoid.E;
    // The argument of atanh is e times the sine of the latitude, below 1 in magnitude for finite
    // tau, so it stays finite. With e = 0 sigma is 0 and tau comes back unchanged.
    const double sigma =
        elementary::sinh(e * elementary::atanh(e * tau / std::sqrt(1 + tau * tau)));
    return tau * std::sqrt(1 + sigma * sigma) - sigma * std::sqrt(1 + tau * tau);
}

double GeodeticTangent(const Eccentricity& ellipsoid, double conformalTangent) {
    const double e2 = ellipsoid.E2;
    double tau = conformalTangent;
    for (int i = 0; i < 6; ++i) {
        const double guess = ConformalTangent(ellipsoid, tau);
        // The residual divided by the derivative of ConformalTangent at tau.
        const double step = (conformalTangent - guess) / std::sqrt(1 + guess * guess) *
                            (1 + (1 - e2) * tau * tau) / ((1 - e2) * std::sqrt(1 + tau * tau));
        tau += step;
        // Relative tolerance above 1, absolute below it, so that tau near zero can still end the
        // loop. A NaN never passes the test and comes back after the sixth round.
        if (std::fabs(step) <= 1e-15 * std::fmax(1.0, std::fabs(tau))) {
            break;
        }
    }
    return tau;
}

TransverseMercator TransverseMercatorOf(double semiMajorAxis, double flattening, double scale) {
    // For WGS84 this is 1 / (2 * 298.257223563 - 1), about 0.001679.
    const double n = flattening / (2 - flattening);
    const double n2 = n * n;
    TransverseMercator tm;
    tm.Shape = EccentricityOf(flattening);
    // Row j belongs to the multiple angle 2j and starts at n^j, hence the leading zeros. The
    // fractions need their double numerators: integer division would cut them to whole numbers.
    tm.Alpha = {
        Poly(n, {1.0 / 2, -2.0 / 3, 5.0 / 16, 41.0 / 180, -127.0 / 288, 7891.0 / 37800}),
        Poly(n, {0, 13.0 / 48, -3.0 / 5, 557.0 / 1440, 281.0 / 630, -1983433.0 / 1935360}),
        Poly(n, {0, 0, 61.0 / 240, -103.0 / 140, 15061.0 / 26880, 167603.0 / 181440}),
        Poly(n, {0, 0, 0, 49561.0 / 161280, -179.0 / 168, 6601661.0 / 7257600}),
        Poly(n, {0, 0, 0, 0, 34729.0 / 80640, -3418889.0 / 1995840}),
        Poly(n, {0, 0, 0, 0, 0, 212378941.0 / 319334400}),
    };
    tm.Beta = {
        Poly(n, {1.0 / 2, -2.0 / 3, 37.0 / 96, -1.0 / 360, -81.0 / 512, 96199.0 / 604800}),
        Poly(n, {0, 1.0 / 48, 1.0 / 15, -437.0 / 1440, 46.0 / 105, -1118711.0 / 3870720}),
        Poly(n, {0, 0, 17.0 / 480, -37.0 / 840, -209.0 / 4480, 5569.0 / 90720}),
        Poly(n, {0, 0, 0, 4397.0 / 161280, -11.0 / 504, -830251.0 / 7257600}),
        Poly(n, {0, 0, 0, 0, 4583.0 / 161280, -108847.0 / 3991680}),
        Poly(n, {0, 0, 0, 0, 0, 20648693.0 / 638668800}),
    };
    // For WGS84 about 6367449.146 m before the scale and 6364902.166 m with 0.9996. A xi of pi/2,
    // the pole, then lies about 9997965 m north of the equator.
    tm.ScaledRadius =
        scale * semiMajorAxis / (1 + n) * (1 + n2 / 4 + n2 * n2 / 64 + n2 * n2 * n2 / 256);
    return tm;
}

// Built on first use rather than at load, so that no other file's static initialiser can see
// them unset.
const TransverseMercator& UtmOnWgs84() {
    static const TransverseMercator tm = TransverseMercatorOf(6378137.0, 1 / 298.257223563, 0.9996);
    return tm;
}

const TransverseMercator& UtmOnGrs80() {
    static const TransverseMercator tm = TransverseMercatorOf(6378137.0, 1 / 298.257222101, 0.9996);
    return tm;
}

void TransverseMercatorForward(const TransverseMercator& tm, double latitude, double longitude,
                               double& east, double& north) {
    // Gauss-Schreiber onto the conformal sphere, then the series. At the poles tan is huge but
    // finite, and the formulas stay finite.
    const double tauPrime = ConformalTangent(tm.Shape, elementary::tan(latitude));
    const double cosLambda = elementary::cos(longitude);
    // atan2 keeps the quadrant: more than 90 degrees from the central meridian the cosine is
    // negative and xi passes pi/2, across the pole.
    const double xiPrime = elementary::atan2(tauPrime, cosLambda);
    const double etaPrime = elementary::asinh(
        elementary::sin(longitude) / std::sqrt(tauPrime * tauPrime + cosLambda * cosLambda));
    double xi = xiPrime;
    double eta = etaPrime;
    for (int j = 1; j <= 6; ++j) {
        const double a = tm.Alpha[static_cast<std::size_t>(j - 1)];
        // Each term takes the unchanged xiPrime and etaPrime; feeding the running sums back in
        // would evaluate a different series.
        xi += a * elementary::sin(2 * j * xiPrime) * elementary::cosh(2 * j * etaPrime);
        eta += a * elementary::cos(2 * j * xiPrime) * elementary::sinh(2 * j * etaPrime);
    }
    east = tm.ScaledRadius * eta;
    north = tm.ScaledRadius * xi;
}

void TransverseMercatorInverse(const TransverseMercator& tm, double east, double north,
                               double& latitude, double& longitude) {
    const double xi = north / tm.ScaledRadius;
    const double eta = east / tm.ScaledRadius;
    double xiPrime = xi;
    double etaPrime = eta;
    for (int j = 1; j <= 6; ++j) {
        const double b = tm.Beta[static_cast<std::size_t>(j - 1)];
        // Subtracted, unlike the forward terms, and again evaluated at the fixed starting values
        // xi and eta.
        xiPrime -= b * elementary::sin(2 * j * xi) * elementary::cosh(2 * j * eta);
        etaPrime -= b * elementary::cos(2 * j * xi) * elementary::sinh(2 * j * eta);
    }
    const double sinhEta = elementary::sinh(etaPrime);
    const double cosXi = elementary::cos(xiPrime);
    // The tangent of the conformal latitude straight from the sphere's coordinates, which is the
    // form GeodeticTangent takes.
    const double tauPrime = elementary::sin(xiPrime) / std::sqrt(sinhEta * sinhEta + cosXi * cosXi);
    latitude = elementary::atan(GeodeticTangent(tm.Shape, tauPrime));
    longitude = elementary::atan2(sinhEta, cosXi);
}

}  // namespace quelbex
