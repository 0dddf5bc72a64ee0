#include "transform/cuzk_conversion.h"

#include <cmath>
#include <limits>
#include <optional>

#include "transform/cuzk_table.h"
#include "transform/lanes.h"
#include "transform/modified_krovak.h"
#include "transform/offset_grid.h"

namespace quelbex {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// ETRS89 latitude, longitude (radians, height 0) -> the geocentric points and the S-JTSK/05
// Bessel angles, the first three stages of the forward chain.
template <typename Record>
Geographic EtrsToBessel05(Record& c, double latitude, double longitude) {
    const Cartesian etrs = GeographicToGeocentric<double>(kGrs80, latitude, longitude, 0.0);
    c.WgsX = etrs.X;
    c.WgsY = etrs.Y;
    c.WgsZ = etrs.Z;
    const Cartesian sjtsk05 = InverseHelmertTransform(kSjtsk05ToEtrs89, etrs);
    c.BesselX = sjtsk05.X;
    c.BesselY = sjtsk05.Y;
    c.BesselZ = sjtsk05.Z;
    return GeocentricToGeographic(kBessel1841Epsg, sjtsk05);
}

}  // namespace

CuzkOutcome ConvertPointCuzk(PointConversion& c, double latitude, double longitude) {
    const Geographic bessel = EtrsToBessel05(c, latitude, longitude);
    c.LatBessel = bessel.Latitude;
    c.LonBessel = bessel.Longitude;
    const PlanarPoint sjtsk05 = BesselToModifiedKrovak(bessel.Latitude, bessel.Longitude);
    const std::optional<PlanarPoint> sjtsk = Sjtsk05ToSjtsk(kCuzkTable, sjtsk05);
    c.KrovakX = sjtsk ? sjtsk->X : kNaN;
    c.KrovakY = sjtsk ? sjtsk->Y : kNaN;
    return sjtsk ? CuzkOutcome::Converted : CuzkOutcome::OutsideTable;
}

CuzkOutcome ConvertInverseCuzk(InverseConversion& c, double krovakX, double krovakY) {
    c.KrovakX = krovakX;
    c.KrovakY = krovakY;
    const std::optional<PlanarPoint> sjtsk05 = SjtskToSjtsk05(kCuzkTable, {krovakX, krovakY});
    if (!sjtsk05) {
        c.LatBessel = c.LonBessel = kNaN;
        c.BesselX = c.BesselY = c.BesselZ = kNaN;
        c.WgsX = c.WgsY = c.WgsZ = kNaN;
        c.LatWgs = c.LonWgs = kNaN;
        return CuzkOutcome::OutsideTable;
    }
    const Geographic bessel = ModifiedKrovakToBessel(*sjtsk05);

    // The Bessel point taken at height 0 through EPSG 5226 lands at an ETRS89 height of some
    // tens of metres, whose normal is a few arc seconds off: millimetres on the ground. So the
    // ETRS89 angles are corrected by what the forward chain from height 0 misses, until the
    // correction is below 1e-12 rad (6 micrometres); one or two rounds, NaN after ten.
    const Cartesian start = HelmertTransform(
        kSjtsk05ToEtrs89,
        GeographicToGeocentric<double>(kBessel1841Epsg, bessel.Latitude, bessel.Longitude, 0.0));
    Geographic etrs = GeocentricToGeographic(kGrs80, start);
    constexpr int kMaxRounds = 10;
    constexpr double kBound = 1e-12;  // rad
    bool converged = false;
    for (int round = 0; round < kMaxRounds && !converged; ++round) {
        const Geographic reached = EtrsToBessel05(c, etrs.Latitude, etrs.Longitude);
        const double dLat = bessel.Latitude - reached.Latitude;
        const double dLon = bessel.Longitude - reached.Longitude;
        etrs.Latitude += dLat;
        etrs.Longitude += dLon;
        converged = std::fabs(dLat) < kBound && std::fabs(dLon) < kBound;
    }
    if (!converged) {
        etrs = {kNaN, kNaN};
    }
    EtrsToBessel05(c, etrs.Latitude, etrs.Longitude);  // the fields of the point found
    c.LatBessel = bessel.Latitude;
    c.LonBessel = bessel.Longitude;
    c.LatWgs = etrs.Latitude;
    c.LonWgs = etrs.Longitude;
    return CuzkOutcome::Converted;
}

std::array<CuzkOutcome, 4> ConvertPointCuzkQuad(PointConversion* const (&records)[4],
                                                const double (&latitudes)[4],
                                                const double (&longitudes)[4]) {
    // The stages of ConvertPointCuzk, with Real = FourLanes up to the projection.
    const Cartesian3<FourLanes> etrs = GeographicToGeocentric<FourLanes>(
        kGrs80, FourLanes{{latitudes[0], latitudes[1], latitudes[2], latitudes[3]}},
        FourLanes{{longitudes[0], longitudes[1], longitudes[2], longitudes[3]}}, 0.0);
    const Cartesian3<FourLanes> sjtsk05 = InverseHelmertTransform(kSjtsk05ToEtrs89, etrs);
    const Geographic2<FourLanes> bessel = GeocentricToGeographic(kBessel1841Epsg, sjtsk05);
    const Planar2<FourLanes> krovak =
        GeographicToKrovak<FourLanes>(kSjtsk05Krovak, bessel.Latitude, bessel.Longitude);
    std::array<CuzkOutcome, 4> outcomes{};
    for (int i = 0; i < 4; ++i) {
        PointConversion& c = *records[i];
        c.WgsX = etrs.X.lane[i];
        c.WgsY = etrs.Y.lane[i];
        c.WgsZ = etrs.Z.lane[i];
        c.BesselX = sjtsk05.X.lane[i];
        c.BesselY = sjtsk05.Y.lane[i];
        c.BesselZ = sjtsk05.Z.lane[i];
        c.LatBessel = bessel.Latitude.lane[i];
        c.LonBessel = bessel.Longitude.lane[i];
        const PlanarPoint modified = ToModifiedPlane({krovak.X.lane[i], krovak.Y.lane[i]});
        const std::optional<PlanarPoint> sjtsk = Sjtsk05ToSjtsk(kCuzkTable, modified);
        c.KrovakX = sjtsk ? sjtsk->X : kNaN;
        c.KrovakY = sjtsk ? sjtsk->Y : kNaN;
        outcomes[i] = sjtsk ? CuzkOutcome::Converted : CuzkOutcome::OutsideTable;
    }
    return outcomes;
}

}  // namespace quelbex
