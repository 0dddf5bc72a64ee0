#include "transform/inverse_conversion.h"

#include "transform/chain.h"
#include "transform/lane_chain.h"

namespace quelbex {

namespace {

// Each round shrinks the error by 3e-4 or more (chain.h), so after a correction below 1e-9 rad
// what is left is below 3e-13 rad (2 micrometres), far inside the metre of the method. The
// height-0 start is within about 2e-10 rad, so one round is the rule.
constexpr double kCorrectionBound = 1e-9;  // rad

}  // namespace

void StoreStages(InverseConversion& c, double krovakX, double krovakY,
                 const InverseStages<double>& s) {
    c.KrovakX = krovakX;
    c.KrovakY = krovakY;
    c.LatBessel = s.Target.Latitude;
    c.LonBessel = s.Target.Longitude;
    c.BesselX = s.Shifted.X;
    c.BesselY = s.Shifted.Y;
    c.BesselZ = s.Shifted.Z;
    c.WgsX = s.Source3.X;
    c.WgsY = s.Source3.Y;
    c.WgsZ = s.Source3.Z;
    c.LatWgs = s.Source.Latitude;
    c.LonWgs = s.Source.Longitude;
}

void ConvertInverse(InverseConversion& conversion, double krovakX, double krovakY) {
    StoreStages(conversion, krovakX, krovakY,
                RunInverse<double>(kPublishedChain, krovakX, krovakY, kCorrectionBound));
}

void ConvertInverseBatch(InverseConversion* const (&records)[kLaneCount], const LaneValues& xs,
                         const LaneValues& ys) {
    InverseStages<double> stages[kLaneCount];
    LanesHere().Inverse(kPublishedChain, xs, ys, kCorrectionBound, stages);
    for (int i = 0; i < kLaneCount; ++i) {
        StoreStages(*records[i], xs[i], ys[i], stages[i]);
    }
}

}  // namespace quelbex
