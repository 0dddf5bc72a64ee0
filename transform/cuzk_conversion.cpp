#include "transform/cuzk_conversion.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <optional>

#include "transform/chain.h"
#include "transform/cuzk_table.h"
#include "transform/lane_chain.h"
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

// N of the quasigeoid at an ETRS89 point (radians), metres; NaN off the grid. Degrees in
// double: the position in the grid needs no more (1e-14 deg is a nanometre of N).
double QuasigeoidHeight(double latitude, double longitude) {
    constexpr double kDegreesPerRadian = 180 / std::numbers::pi;
    return InterpolateHeight(kQuasigeoid, latitude * kDegreesPerRadian,
                             longitude * kDegreesPerRadian)
        .value_or(kNaN);
}

// The stages' values in the record, then the plane's correction and the table; with a height
// (`height` h at `latitude`, `longitude`) also H = h - N.
CuzkOutcome Finish(PointConversion& c, const ForwardStages<double>& s, double latitude,
                   double longitude, std::optional<double> height) {
    StoreStages(c, s);
    std::optional<PlanarPoint> sjtsk = Sjtsk05ToSjtsk(kCuzkTable, ToModifiedPlane(s.Plane));
    if (height) {
        const double n = QuasigeoidHeight(latitude, longitude);
        if (std::isnan(n)) {
            sjtsk.reset();
        }
        c.HeightBpv = sjtsk ? *height - n : kNaN;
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

    const InverseAtHeight<double> r = RunInverseAtHeight<double>(
        kCuzkChain, plane->X, plane->Y, *heightBpv, QuasigeoidHeight, kCorrectionBound);
    if (r.OffGrid) {
        RefuseInverse(c, krovakX, krovakY, true);
        return CuzkOutcome::OutsideTable;
    }
    StoreStages(c, krovakX, krovakY, r.Stages);
    c.HeightEtrs = r.Height;
    return CuzkOutcome::Converted;
}

PlanarPoint Sjtsk05FromEtrs89(double latitude, double longitude, double height) {
    return ToModifiedPlane(RunForward<double>(kCuzkChain, latitude, longitude, height).Plane);
}

Geographic Etrs89FromSjtsk05(PlanarPoint sjtsk05) {
    const PlanarPoint plane = FromModifiedPlane(sjtsk05);
    return RunInverse<double>(kCuzkChain, plane.X, plane.Y, kCorrectionBound).Source;
}

CuzkBatchOutcome ConvertPointCuzkBatch(PointConversion* const (&records)[kLaneCount],
                                       const LaneValues& latitudes, const LaneValues& longitudes,
                                       const LaneHeights& heights) {
    double h[kLaneCount];
    for (int i = 0; i < kLaneCount; ++i) {
        h[i] = heights[i].value_or(0.0);
    }
    ForwardStages<double> stages[kLaneCount];
    LanesHere().Forward(kCuzkChain, latitudes, longitudes, h, stages);
    CuzkBatchOutcome outcomes{};
    for (int i = 0; i < kLaneCount; ++i) {
        outcomes[i] = Finish(*records[i], stages[i], latitudes[i], longitudes[i], heights[i]);
    }
    return outcomes;
}

CuzkBatchOutcome ConvertInverseCuzkBatch(InverseConversion* const (&records)[kLaneCount],
                                         const LaneValues& xs, const LaneValues& ys,
                                         const LaneHeights& heightsBpv) {
    // The pairs with a height and those without go through the lanes apart, as the two ways back
    // of single points do. A lane whose pair is not in the run carries one that is, and its values
    // are not used; neither are those of a pair outside the table.
    std::optional<PlanarPoint> planes[kLaneCount];
    for (int i = 0; i < kLaneCount; ++i) {
        planes[i] = UnmodifiedPlane(xs[i], ys[i]);
    }
    CuzkBatchOutcome outcomes{};
    for (const bool withHeight : {false, true}) {
        const auto inRun = [&](int i) {
            return planes[i] && heightsBpv[i].has_value() == withHeight;
        };
        int first = 0;
        while (first < kLaneCount && !inRun(first)) {
            ++first;
        }
        if (first == kLaneCount) {
            continue;
        }
        double x[kLaneCount], y[kLaneCount], h[kLaneCount];
        for (int i = 0; i < kLaneCount; ++i) {
            const int from = inRun(i) ? i : first;
            x[i] = planes[from]->X;
            y[i] = planes[from]->Y;
            h[i] = heightsBpv[from].value_or(0.0);
        }
        InverseStages<double> stages[kLaneCount];
        bool offGrid[kLaneCount] = {};
        if (withHeight) {
            LanesHere().InverseAtHeight(kCuzkChain, x, y, h, QuasigeoidHeight, kCorrectionBound,
                                        stages, offGrid);
        } else {
            LanesHere().Inverse(kCuzkChain, x, y, kCorrectionBound, stages);
        }
        for (int i = 0; i < kLaneCount; ++i) {
            if (!inRun(i)) {
                continue;
            }
            InverseConversion& c = *records[i];
            if (withHeight) {
                c.HeightBpv = *heightsBpv[i];
            }
            if (offGrid[i]) {
                RefuseInverse(c, xs[i], ys[i], true);
                outcomes[i] = CuzkOutcome::OutsideTable;
                continue;
            }
            StoreStages(c, xs[i], ys[i], stages[i]);
            if (withHeight) {
                c.HeightEtrs = h[i];
            }
            outcomes[i] = CuzkOutcome::Converted;
        }
    }
    for (int i = 0; i < kLaneCount; ++i) {
        if (!planes[i]) {
            if (heightsBpv[i]) {
                records[i]->HeightBpv = *heightsBpv[i];
            }
            RefuseInverse(*records[i], xs[i], ys[i], heightsBpv[i].has_value());
            outcomes[i] = CuzkOutcome::OutsideTable;
        }
    }
    return outcomes;
}

}  // namespace quelbex
