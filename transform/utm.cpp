#include "transform/utm.h"

#include <array>
#include <cmath>
#include <numbers>

#include "transform/elementary/elementary.h"
#include "transform/elementary/more_functions.h"

namespace quelbex {

namespace {

// The chain's own functions throughout (transform/elementary): the same bits on every machine.
constexpr double kDegree = std::numbers::pi / 180;

// WGS84: semi-major axis (m) and flattening; the UTM scale and false origin.
constexpr double kA = 6378137.0;
constexpr double kF = 1 / 298.257223563;
constexpr double kScale = 0.9996;
constexpr double kFalseEasting = 500000.0;
constexpr double kFalseNorthingSouth = 10000000.0;

constexpr double kN = kF / (2 - kF);  // third flattening
constexpr double kE2 = kF * (2 - kF);
const double kE = std::sqrt(kE2);

// The rectifying radius times the scale: metres per radian of the series' xi and eta.
constexpr double kN2 = kN * kN;
constexpr double kScaledRadius =
    kScale * kA / (1 + kN) * (1 + kN2 / 4 + kN2 * kN2 / 64 + kN2 * kN2 * kN2 / 256);

// Krüger's coefficients in powers of n to n^6, as Karney gives them (J. Geodesy 85, 2011,
// eqs. 35 and 36): alpha from the conformal sphere to the ellipsoid's projection, beta back.
constexpr double Poly(std::array<double, 6> c) {
    double sum = 0;
    for (int i = 5; i >= 0; --i) {
        sum = sum * kN + c[static_cast<std::size_t>(i)];
    }
    return sum * kN;
}

constexpr std::array<double, 6> kAlpha = {
    Poly({1.0 / 2, -2.0 / 3, 5.0 / 16, 41.0 / 180, -127.0 / 288, 7891.0 / 37800}),
    Poly({0, 13.0 / 48, -3.0 / 5, 557.0 / 1440, 281.0 / 630, -1983433.0 / 1935360}),
    Poly({0, 0, 61.0 / 240, -103.0 / 140, 15061.0 / 26880, 167603.0 / 181440}),
    Poly({0, 0, 0, 49561.0 / 161280, -179.0 / 168, 6601661.0 / 7257600}),
    Poly({0, 0, 0, 0, 34729.0 / 80640, -3418889.0 / 1995840}),
    Poly({0, 0, 0, 0, 0, 212378941.0 / 319334400}),
};

constexpr std::array<double, 6> kBeta = {
    Poly({1.0 / 2, -2.0 / 3, 37.0 / 96, -1.0 / 360, -81.0 / 512, 96199.0 / 604800}),
    Poly({0, 1.0 / 48, 1.0 / 15, -437.0 / 1440, 46.0 / 105, -1118711.0 / 3870720}),
    Poly({0, 0, 17.0 / 480, -37.0 / 840, -209.0 / 4480, 5569.0 / 90720}),
    Poly({0, 0, 0, 4397.0 / 161280, -11.0 / 504, -830251.0 / 7257600}),
    Poly({0, 0, 0, 0, 4583.0 / 161280, -108847.0 / 3991680}),
    Poly({0, 0, 0, 0, 0, 20648693.0 / 638668800}),
};

// The tangent of the conformal latitude from that of the geodetic one.
double ConformalTangent(double tau) {
    const double sigma =
        elementary::sinh(kE * elementary::atanh(kE * tau / std::sqrt(1 + tau * tau)));
    return tau * std::sqrt(1 + sigma * sigma) - sigma * std::sqrt(1 + tau * tau);
}

// Its inverse by Newton's method, which doubles the correct digits each step from tau' itself.
double GeodeticTangent(double conformal) {
    double tau = conformal;
    for (int i = 0; i < 6; ++i) {
        const double guess = ConformalTangent(tau);
        const double step = (conformal - guess) / std::sqrt(1 + guess * guess) *
                            (1 + (1 - kE2) * tau * tau) / ((1 - kE2) * std::sqrt(1 + tau * tau));
        tau += step;
        if (std::fabs(step) <= 1e-15 * std::fmax(1.0, std::fabs(tau))) {
            break;
        }
    }
    return tau;
}

double CentralMeridian(int zone) {
    return 6.0 * zone - 183.0;
}

// Longitude minus the central meridian, in -180..180 degrees.
double FromCentralMeridian(double longitude, int zone) {
    double d = std::remainder(longitude - CentralMeridian(zone), 360.0);
    return d == -180.0 ? 180.0 : d;
}

constexpr char kBands[] = "CDEFGHJKLMNPQRSTUVWX";

}  // namespace

int UtmZoneOf(double latitude, double longitude) {
    double lon = std::remainder(longitude, 360.0);
    if (lon >= 180.0) {
        lon -= 360.0;
    }
    if (latitude >= 56 && latitude < 64 && lon >= 3 && lon < 12) {
        return 32;
    }
    if (latitude >= 72 && latitude <= 84 && lon >= 0 && lon < 42) {
        return lon < 9 ? 31 : lon < 21 ? 33 : lon < 33 ? 35 : 37;
    }
    const int zone = static_cast<int>(std::floor((lon + 180) / 6)) + 1;
    return zone > 60 ? 60 : zone;
}

char UtmBandOf(double latitude) {
    if (!(latitude >= -80 && latitude <= 84)) {
        return 0;
    }
    const int index = static_cast<int>(std::floor((latitude + 80) / 8));
    return kBands[index > 19 ? 19 : index];
}

bool UtmBandLimits(char band, double& south, double& north) {
    for (int i = 0; i < 20; ++i) {
        if (kBands[i] == band) {
            south = -80.0 + 8 * i;
            north = i == 19 ? 84.0 : south + 8;
            return true;
        }
    }
    return false;
}

bool InUtmBand(char band, double latitude, double slack) {
    double south = 0;
    double north = 0;
    if (!UtmBandLimits(band, south, north)) {
        return false;
    }
    // A degree of latitude is at least 110.5 km; a nanodegree more for the rounding.
    const double margin = slack / 110500.0 + 1e-9;
    return latitude >= south - margin && latitude <= north + margin;
}

UtmPoint UtmFromWgs(double latitude, double longitude, int zone) {
    const double phi = latitude * kDegree;
    const double lambda = FromCentralMeridian(longitude, zone) * kDegree;
    // Gauss-Schreiber onto the conformal sphere, then the series. At the poles tan is huge but
    // finite, and the formulas stay finite.
    const double tauPrime = ConformalTangent(elementary::tan(phi));
    const double cosLambda = elementary::cos(lambda);
    const double xiPrime = elementary::atan2(tauPrime, cosLambda);
    const double etaPrime = elementary::asinh(
        elementary::sin(lambda) / std::sqrt(tauPrime * tauPrime + cosLambda * cosLambda));
    double xi = xiPrime;
    double eta = etaPrime;
    for (int j = 1; j <= 6; ++j) {
        const double a = kAlpha[static_cast<std::size_t>(j - 1)];
        xi += a * elementary::sin(2 * j * xiPrime) * elementary::cosh(2 * j * etaPrime);
        eta += a * elementary::cos(2 * j * xiPrime) * elementary::sinh(2 * j * etaPrime);
    }
    UtmPoint point;
    point.Zone = zone;
    point.North = latitude >= 0;
    point.Easting = kFalseEasting + kScaledRadius * eta;
    point.Northing = kScaledRadius * xi + (point.North ? 0.0 : kFalseNorthingSouth);
    return point;
}

UtmPoint UtmFromWgs(double latitude, double longitude) {
    return UtmFromWgs(latitude, longitude, UtmZoneOf(latitude, longitude));
}

void WgsFromUtm(const UtmPoint& point, double& latitude, double& longitude) {
    const double xi = (point.Northing - (point.North ? 0.0 : kFalseNorthingSouth)) / kScaledRadius;
    const double eta = (point.Easting - kFalseEasting) / kScaledRadius;
    double xiPrime = xi;
    double etaPrime = eta;
    for (int j = 1; j <= 6; ++j) {
        const double b = kBeta[static_cast<std::size_t>(j - 1)];
        xiPrime -= b * elementary::sin(2 * j * xi) * elementary::cosh(2 * j * eta);
        etaPrime -= b * elementary::cos(2 * j * xi) * elementary::sinh(2 * j * eta);
    }
    const double sinhEta = elementary::sinh(etaPrime);
    const double cosXi = elementary::cos(xiPrime);
    const double tauPrime = elementary::sin(xiPrime) / std::sqrt(sinhEta * sinhEta + cosXi * cosXi);
    latitude = elementary::atan(GeodeticTangent(tauPrime)) / kDegree;
    double lon = CentralMeridian(point.Zone) + elementary::atan2(sinhEta, cosXi) / kDegree;
    lon = std::remainder(lon, 360.0);
    longitude = lon == 180.0 ? -180.0 : lon;
}

}  // namespace quelbex
