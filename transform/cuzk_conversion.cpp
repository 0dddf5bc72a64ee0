#include "transform/cuzk_conversion.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <optional>

#include "transform/chain.h"
#include "transform/cuzk_table.h"
#include "transform/four_lane_chain.h"
#include "transform/modified_krovak.h"
#include "transform/offset_grid.h"
#include "transform/quasigeoid.h"

namespace quelbex {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The method's reference values hold both ways to 2 micrometres, so its way back stops only once
// a correction is below 1e-12 rad (6 micrometres; each round leaves 3e-4 of the error); that
// costs at most one round more than the published method's 1e-9.
constexpr double kCorrectionBound = 1e-12;  // rad

// N of the quasigeoid at an ETRS89 point (radians), metres; empty off the grid. Degrees in
// double: the position in the grid needs no more (1e-14 deg is a nanometre of N).
std::optional<double> QuasigeoidHeight(double latitude, double longitude) {
    constexpr double kDegreesPerRadian = 180 / std::numbers::pi;
    return InterpolateHeight(kQuasigeoid, latitude * kDegreesPerRadian,
                             longitude * kDegreesPerRadian);
}

// The stages' values in the record, then the plane's correction and the table; with a height
// (`height` h at `latitude`, `longitude`) also H = h - N.
CuzkOutcome Finish(PointConversion& c, const ForwardStages<double>& s, double latitude,
                   double longitude, std::optional<double> height) {
    StoreStages(c, s);
    std::optional<PlanarPoint> sjtsk = Sjtsk05ToSjtsk(kCuzkTable, ToModifiedPlane(s.Plane));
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

// The S-JTSK/05 point of an S-JTSK pair, on the Křovák plane before the modification; empty
// outside the table.
std::optional<PlanarPoint> UnmodifiedPlane(double krovakX, double krovakY) {
    const std::optional<PlanarPoint> sjtsk05 = SjtskToSjtsk05(kCuzkTable, {krovakX, krovakY});
    if (!sjtsk05) {
        return std::nullopt;
    }
    return FromModifiedPlane(*sjtsk05);
}

void RefuseInverse(InverseConversion& c, double krovakX, double krovakY, bool withHeight) {
    c.KrovakX = krovakX;
    c.KrovakY = krovakY;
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
    return Finish(c, RunForward<double>(kCuzkChain, latitude, longitude, height.value_or(0.0)),
                  latitude, longitude, height);
}

CuzkOutcome ConvertInverseCuzk(InverseConversion& c, double krovakX, double krovakY,
                               std::optional<double> heightBpv) {
    if (heightBpv) {
        c.HeightBpv = *heightBpv;
    }
    const std::optional<PlanarPoint> plane = UnmodifiedPlane(krovakX, krovakY);
    if (!plane) {
        RefuseInverse(c, krovakX, krovakY, heightBpv.has_value());
        return CuzkOutcome::OutsideTable;
    }
    if (!heightBpv) {
        StoreStages(c, krovakX, krovakY,
                    RunInverse<double>(kCuzkChain, plane->X, plane->Y, kCorrectionBound));
        return CuzkOutcome::Converted;
    }

    // With a normal height H, h = H + N is taken at the starting point, a few centimetres from
    // the point found, where N differs by micrometres; and again at the point found, so that h
    // and N belong to it (a micrometre of h moves the Bessel angles by 1e-17 rad).
    InverseStages<double> s;
    s.Target = KrovakToGeographic<double>(kCuzkChain.Projection, plane->X, plane->Y);
    double height = 0;
    // h at `point`; false off the quasigeoid.
    const auto takeHeight = [&](const Geographic& point) {
        const std::optional<double> n = QuasigeoidHeight(point.Latitude, point.Longitude);
        height = n ? *heightBpv + *n : kNaN;
        return n.has_value();
    };
    const Geographic start = StartBack(kCuzkChain, s.Target);
    if (!takeHeight(start)) {
        RefuseInverse(c, krovakX, krovakY, true);
        return CuzkOutcome::OutsideTable;
    }
    const FoundPoint<double> found =
        CloseOnTarget(kCuzkChain, s.Target, start, height, kCorrectionBound);
    s.Source = found.Point;
    if (!found.Converged) {
        height = kNaN;
    } else if (!takeHeight(s.Source)) {
        RefuseInverse(c, krovakX, krovakY, true);
        return CuzkOutcome::OutsideTable;
    }
    const ForwardStages<double> at =
        ToShifted(kCuzkChain, s.Source.Latitude, s.Source.Longitude, height);
    s.Source3 = at.Source;
    s.Shifted = at.Shifted;
    StoreStages(c, krovakX, krovakY, s);
    c.HeightEtrs = height;
    return CuzkOutcome::Converted;
}

std::array<CuzkOutcome, 4> ConvertPointCuzkQuad(PointConversion* const (&records)[4],
                                                const double (&latitudes)[4],
                                                const double (&longitudes)[4]) {
    ForwardStages<double> stages[4];
    FourLanesHere().Forward(kCuzkChain, latitudes, longitudes, stages);
    std::array<CuzkOutcome, 4> outcomes{};
    for (int i = 0; i < 4; ++i) {
        outcomes[i] = Finish(*records[i], stages[i], latitudes[i], longitudes[i], std::nullopt);
    }
    return outcomes;
}

std::array<CuzkOutcome, 4> ConvertInverseCuzkQuad(InverseConversion* const (&records)[4],
                                                  const double (&xs)[4], const double (&ys)[4]) {
    // A lane whose pair lies outside the table carries another lane's pair, and its values are
    // not used.
    std::optional<PlanarPoint> planes[4];
    double x[4] = {}, y[4] = {};
    for (int i = 0; i < 4; ++i) {
        planes[i] = UnmodifiedPlane(xs[i], ys[i]);
    }
    for (int i = 0; i < 4; ++i) {
        for (int k = 0; k < 4; ++k) {
            if (const std::optional<PlanarPoint>& plane = planes[(i + k) % 4]) {
                x[i] = plane->X;
                y[i] = plane->Y;
                break;
            }
        }
    }
    InverseStages<double> stages[4];
    if (planes[0] || planes[1] || planes[2] || planes[3]) {
        FourLanesHere().Inverse(kCuzkChain, x, y, kCorrectionBound, stages);
    }
    std::array<CuzkOutcome, 4> outcomes{};
    for (int i = 0; i < 4; ++i) {
        if (planes[i]) {
            StoreStages(*records[i], xs[i], ys[i], stages[i]);
            outcomes[i] = CuzkOutcome::Converted;
        } else {
            RefuseInverse(*records[i], xs[i], ys[i], false);
            outcomes[i] = CuzkOutcome::OutsideTable;
        }
    }
    return outcomes;
}

}  // namespace quelbex
