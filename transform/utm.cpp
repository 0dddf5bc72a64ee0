/*
 * Wraps the transverse Mercator series on WGS84 into the UTM grid by choosing zones and band
 * letters and adding or removing the false origin. Callers work in degrees; the conversion to
 * radians happens around the series calls.
 */
#include "transform/utm.h"

#include <cmath>
#include <numbers>

#include "transform/transverse_mercator.h"

namespace quelbex {

namespace {

constexpr double kDegree = std::numbers::pi / 180;

// The UTM false origin; the projection itself, WGS84 and scale 0.9996, is transverse_mercator.h's.
constexpr double kFalseEasting = 500000.0;
constexpr double kFalseNorthingSouth = 10000000.0;

// Zone 1 gives -177, zone 33 gives 15 and zone 60 gives 177.
double CentralMeridian(int zone) {
    return 6.0 * zone - 183.0;
}

// Longitude minus the central meridian, in -180..180 degrees.
double FromCentralMeridian(double longitude, int zone) {
    // Folding keeps neighbours across the date line close: longitude -179 in zone 60 is -356
    // before it and 4 after.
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
    // At 60 N, 5 E the plain rule would give zone 31. The northern and eastern limits are
    // exclusive.
    if (latitude >= 56 && latitude < 64 && lon >= 3 && lon < 12) {
        return 32;
    }
    if (latitude >= 72 && latitude <= 84 && lon >= 0 && lon < 42) {
        return lon < 9 ? 31 : lon < 21 ? 33 : lon < 33 ? 35 : 37;
    }
    // Longitude 14.4 gives floor(194.4 / 6) + 1 = 33. The cap below catches a sum rounded up to
    // 360. The longitude must be finite.
    const int zone = static_cast<int>(std::floor((lon + 180) / 6)) + 1;
    return zone > 60 ? 60 : zone;
}

char UtmBandOf(double latitude) {
    // Written as a negation so that NaN is refused too.
    if (!(latitude >= -80 && latitude <= 84)) {
        return 0;
    }
    // Latitude 50 gives index 16, band U; a shared edge goes to the northern band. From 80 degrees
    // the index is 20 and is held at X.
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
    // A slack of 1000 m widens the band by about 0.00905 degrees at each edge.
    return latitude >= south - margin && latitude <= north + margin;
}

UtmPoint UtmFromWgs(double latitude, double longitude, int zone) {
    double east = 0;
    double north = 0;
    TransverseMercatorForward(UtmOnWgs84(), latitude * kDegree,
                              FromCentralMeridian(longitude, zone) * kDegree, east, north);
    UtmPoint point;
    point.Zone = zone;
    // The equator counts as north, with northing 0; 100 m south of it the northing is 9999900.
    point.North = latitude >= 0;
    point.Easting = kFalseEasting + east;
    point.Northing = north + (point.North ? 0.0 : kFalseNorthingSouth);
    return point;
}

UtmPoint UtmFromWgs(double latitude, double longitude) {
    return UtmFromWgs(latitude, longitude, UtmZoneOf(latitude, longitude));
}

void WgsFromUtm(const UtmPoint& point, double& latitude, double& longitude) {
    double phi = 0;
    double lambda = 0;
    TransverseMercatorInverse(UtmOnWgs84(), point.Easting - kFalseEasting,
                              point.Northing - (point.North ? 0.0 : kFalseNorthingSouth), phi,
                              lambda);
    latitude = phi / kDegree;
    double lon = CentralMeridian(point.Zone) + lambda / kDegree;
    // Zone 1 can reach past the date line: -177 - 4 = -181 becomes 179. Exactly 180 is returned as
    // -180.
    lon = std::remainder(lon, 360.0);
    longitude = lon == 180.0 ? -180.0 : lon;
}

}  // namespace quelbex
