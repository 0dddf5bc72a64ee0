#include "transform/cuzk_conversion.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <optional>

#include "transform/cuzk_table.h"
#include "transform/lanes.h"
#include "transform/modified_krovak.h"
#include "transform/offset_grid.h"
#include "transform/quasigeoid.h"

namespace quelbex {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// ETRS89 latitude, longitude (radians) and ellipsoidal height (m) -> the geocentric points and
// the S-JTSK/05 Bessel angles, the first three stages of the forward chain.
template <typename Record>
Geographic EtrsToBessel05(Record& c, double latitude, double longitude, double height) {
    const Cartesian etrs = GeographicToGeocentric<double>(kGrs80, latitude, longitude, height);
    c.WgsX = etrs.X;
    c.WgsY = etrs.Y;
    c.WgsZ = etrs.Z;
    const Cartesian sjtsk05 = InverseHelmertTransform(kSjtsk05ToEtrs89, etrs);
    c.BesselX = sjtsk05.X;
    c.BesselY = sjtsk05.Y;
    c.BesselZ = sjtsk05.Z;
    return GeocentricToGeographic(kBessel1841Epsg, sjtsk05);
}

// N of the quasigeoid at an ETRS89 point (radians), metres; empty off the grid. Degrees in
// double: the position in the grid needs no more (1e-14 deg is a nanometre of N).
std::optional<double> QuasigeoidHeight(double latitude, double longitude) {
    constexpr double kDegreesPerRadian = 180 / std::numbers::pi;
    return InterpolateHeight(kQuasigeoid, latitude * kDegreesPerRadian,
                             longitude * kDegreesPerRadian);
}

// The rounds of the way back's iteration: at most ten, until a correction is below 1e-12 rad.
constexpr int kMaxRounds = 10;
constexpr double kBound = 1e-12;  // rad

FourLanes LanesOf(const double (&values)[4]) {
    return FourLanes{{values[0], values[1], values[2], values[3]}};
}

void RefuseInverse(InverseConversion& c, bool withHeight) {
    c.LatBessel = c.LonBessel = kNaN;
    c.BesselX = c.BesselY = c.BesselZ = kNaN;
    c.WgsX = c.WgsY = c.WgsZ = kNaN;
    c.LatWgs = c.LonWgs = kNaN;
    if (withHeight) {
        c.HeightEtrs = kNaN;
    }
}

}  // namespace

CuzkOutcome ConvertPointCuzk(PointConversion& c, double latitude, double longitude,
                             std::optional<double> height) {
    const Geographic bessel = EtrsToBessel05(c, latitude, longitude, height.value_or(0.0));
    c.LatBessel = bessel.Latitude;
    c.LonBessel = bessel.Longitude;
    const PlanarPoint sjtsk05 = BesselToModifiedKrovak(bessel.Latitude, bessel.Longitude);
    std::optional<PlanarPoint> sjtsk = Sjtsk05ToSjtsk(kCuzkTable, sjtsk05);
    if (height) {
        const std::optional<double> n = QuasigeoidHeight(latitude, longitude);
        if (!n) {
            sjtsk.reset();
        }
        c.HeightBpv = sjtsk ? *height - *n : kNaN;
    }
    c.KrovakX = sjtsk ? sjtsk->X : kNaN;
    c.KrovakY = sjtsk ? sjtsk->Y : kNaN;
    return sjtsk ? CuzkOutcome::Converted : CuzkOutcome::OutsideTable;
}

CuzkOutcome ConvertInverseCuzk(InverseConversion& c, double krovakX, double krovakY,
                               std::optional<double> heightBpv) {
    c.KrovakX = krovakX;
    c.KrovakY = krovakY;
    if (heightBpv) {
        c.HeightBpv = *heightBpv;
    }
    const std::optional<PlanarPoint> sjtsk05 = SjtskToSjtsk05(kCuzkTable, {krovakX, krovakY});
    if (!sjtsk05) {
        RefuseInverse(c, heightBpv.has_value());
        return CuzkOutcome::OutsideTable;
    }
    const Geographic bessel = ModifiedKrovakToBessel(*sjtsk05);

    // The Bessel point taken at height 0 through EPSG 5226 lands at an ETRS89 height of some
    // tens of metres, whose normal is a few arc seconds off: millimetres on the ground. So the
    // ETRS89 angles are corrected by what the forward chain from height h misses, until the
    // correction is below 1e-12 rad (6 micrometres); one or two rounds, NaN after ten. With a
    // normal height H, h = H + N is taken at the starting point, a few centimetres from the
    // point found, where N differs by micrometres; and again at the point found, so that h and N
    // belong to it (a micrometre of h moves the Bessel angles by 1e-17 rad).
    const Cartesian start = HelmertTransform(
        kSjtsk05ToEtrs89,
        GeographicToGeocentric<double>(kBessel1841Epsg, bessel.Latitude, bessel.Longitude, 0.0));
    Geographic etrs = GeocentricToGeographic(kGrs80, start);
    double height = 0;
    // h at the current point; false off the quasigeoid.
    const auto takeHeight = [&] {
        const std::optional<double> n = QuasigeoidHeight(etrs.Latitude, etrs.Longitude);
        height = n ? *heightBpv + *n : kNaN;
        return n.has_value();
    };
    if (heightBpv && !takeHeight()) {
        RefuseInverse(c, true);
        return CuzkOutcome::OutsideTable;
    }
    bool converged = false;
    for (int round = 0; round < kMaxRounds && !converged; ++round) {
        const Geographic reached = EtrsToBessel05(c, etrs.Latitude, etrs.Longitude, height);
        const double dLat = bessel.Latitude - reached.Latitude;
        const double dLon = bessel.Longitude - reached.Longitude;
        etrs.Latitude += dLat;
        etrs.Longitude += dLon;
        converged = std::fabs(dLat) < kBound && std::fabs(dLon) < kBound;
    }
    if (!converged) {
        etrs = {kNaN, kNaN};
        height = kNaN;
    } else if (heightBpv && !takeHeight()) {
        RefuseInverse(c, true);
        return CuzkOutcome::OutsideTable;
    }
    EtrsToBessel05(c, etrs.Latitude, etrs.Longitude, height);  // the fields of the point found
    c.LatBessel = bessel.Latitude;
    c.LonBessel = bessel.Longitude;
    c.LatWgs = etrs.Latitude;
    c.LonWgs = etrs.Longitude;
    if (heightBpv) {
        c.HeightEtrs = height;
    }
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

std::array<CuzkOutcome, 4> ConvertInverseCuzkQuad(InverseConversion* const (&records)[4],
                                                  const double (&xs)[4], const double (&ys)[4]) {
    // The stages of ConvertInverseCuzk, with Real = FourLanes after the table. A lane whose pair
    // goes on its own carries the first lane inside the table, and its values are not used.
    std::array<CuzkOutcome, 4> outcomes{};
    bool alone[4];
    double krovakX[4], krovakY[4];
    int filler = -1;
    for (int i = 0; i < 4; ++i) {
        const std::optional<PlanarPoint> sjtsk05 = SjtskToSjtsk05(kCuzkTable, {xs[i], ys[i]});
        alone[i] = !sjtsk05;
        if (sjtsk05) {
            const PlanarPoint krovak = FromModifiedPlane(*sjtsk05);
            krovakX[i] = krovak.X;
            krovakY[i] = krovak.Y;
            filler = filler < 0 ? i : filler;
        }
    }
    if (filler >= 0) {
        for (int i = 0; i < 4; ++i) {
            if (alone[i]) {
                krovakX[i] = krovakX[filler];
                krovakY[i] = krovakY[filler];
            }
        }
        const Geographic2<FourLanes> bessel =
            KrovakToGeographic<FourLanes>(kSjtsk05Krovak, LanesOf(krovakX), LanesOf(krovakY));
        const Cartesian3<FourLanes> start = HelmertTransform(
            kSjtsk05ToEtrs89, GeographicToGeocentric<FourLanes>(kBessel1841Epsg, bessel.Latitude,
                                                                bessel.Longitude, 0.0));
        Geographic2<FourLanes> etrs = GeocentricToGeographic(kGrs80, start);
        bool converged[4] = {false, false, false, false};
        for (int round = 0; round < kMaxRounds; ++round) {
            const Geographic2<FourLanes> reached = GeocentricToGeographic(
                kBessel1841Epsg,
                InverseHelmertTransform(
                    kSjtsk05ToEtrs89,
                    GeographicToGeocentric<FourLanes>(kGrs80, etrs.Latitude, etrs.Longitude, 0.0)));
            bool all = true;
            for (int i = 0; i < 4; ++i) {
                if (converged[i]) {
                    continue;
                }
                const double dLat = bessel.Latitude.lane[i] - reached.Latitude.lane[i];
                const double dLon = bessel.Longitude.lane[i] - reached.Longitude.lane[i];
                etrs.Latitude.lane[i] += dLat;
                etrs.Longitude.lane[i] += dLon;
                converged[i] = std::fabs(dLat) < kBound && std::fabs(dLon) < kBound;
                all = all && converged[i];
            }
            if (all) {
                break;
            }
        }
        const Cartesian3<FourLanes> wgs =
            GeographicToGeocentric<FourLanes>(kGrs80, etrs.Latitude, etrs.Longitude, 0.0);
        const Cartesian3<FourLanes> sjtsk05 = InverseHelmertTransform(kSjtsk05ToEtrs89, wgs);
        for (int i = 0; i < 4; ++i) {
            alone[i] = alone[i] || !converged[i];
            if (alone[i]) {
                continue;
            }
            InverseConversion& c = *records[i];
            c.KrovakX = xs[i];
            c.KrovakY = ys[i];
            c.WgsX = wgs.X.lane[i];
            c.WgsY = wgs.Y.lane[i];
            c.WgsZ = wgs.Z.lane[i];
            c.BesselX = sjtsk05.X.lane[i];
            c.BesselY = sjtsk05.Y.lane[i];
            c.BesselZ = sjtsk05.Z.lane[i];
            c.LatBessel = bessel.Latitude.lane[i];
            c.LonBessel = bessel.Longitude.lane[i];
            c.LatWgs = etrs.Latitude.lane[i];
            c.LonWgs = etrs.Longitude.lane[i];
            outcomes[i] = CuzkOutcome::Converted;
        }
    }
    for (int i = 0; i < 4; ++i) {
        if (alone[i]) {
            outcomes[i] = ConvertInverseCuzk(*records[i], xs[i], ys[i]);
        }
    }
    return outcomes;
}

}  // namespace quelbex
