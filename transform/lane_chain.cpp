// The lane stages, compiled once per instruction set (see QUELBEX_LANES_TARGET in lanes.h):
// everything instantiated here belongs to that set's namespace.
#include "transform/lane_chain.h"

namespace quelbex {
inline namespace QUELBEX_LANES_TARGET {
namespace {

template <class Real>
Cartesian3<double> LaneOf(const Cartesian3<Real>& v, int i) {
    return {v.X.v[i], v.Y.v[i], v.Z.v[i]};
}
template <class Real>
Geographic2<double> LaneOf(const Geographic2<Real>& v, int i) {
    return {v.Latitude.v[i], v.Longitude.v[i]};
}
template <class Real>
Planar2<double> LaneOf(const Planar2<Real>& v, int i) {
    return {v.X.v[i], v.Y.v[i]};
}

void StoreLanes(const InverseStages<EightLanes>& s, InverseStages<double> (&stages)[kLaneCount]) {
    for (int i = 0; i < kLaneCount; ++i) {
        stages[i] = {LaneOf(s.Target, i), LaneOf(s.Source, i), LaneOf(s.Source3, i),
                     LaneOf(s.Shifted, i)};
    }
}

}  // namespace

void RunForwardLanes(const ChainDefinition& chain, const LaneValues& latitudes,
                     const LaneValues& longitudes, const LaneValues& heights,
                     ForwardStages<double> (&stages)[kLaneCount]) {
    const ForwardStages<EightLanes> s =
        RunForward<EightLanes>(chain, LanesOf(latitudes), LanesOf(longitudes), LanesOf(heights));
    for (int i = 0; i < kLaneCount; ++i) {
        stages[i] = {LaneOf(s.Source, i), LaneOf(s.Shifted, i), LaneOf(s.Target, i),
                     LaneOf(s.Plane, i)};
    }
}

void RunInverseLanes(const ChainDefinition& chain, const LaneValues& xs, const LaneValues& ys,
                     double bound, InverseStages<double> (&stages)[kLaneCount]) {
    StoreLanes(RunInverse<EightLanes>(chain, LanesOf(xs), LanesOf(ys), bound), stages);
}

void RunInverseAtHeightLanes(const ChainDefinition& chain, const LaneValues& xs,
                             const LaneValues& ys, LaneValues& heights, SurfaceHeightAt surface,
                             double bound, InverseStages<double> (&stages)[kLaneCount],
                             bool (&offGrid)[kLaneCount]) {
    const InverseAtHeight<EightLanes> r = RunInverseAtHeight<EightLanes>(
        chain, LanesOf(xs), LanesOf(ys), LanesOf(heights), surface, bound);
    StoreLanes(r.Stages, stages);
    for (int i = 0; i < kLaneCount; ++i) {
        heights[i] = r.Height.v[i];
        offGrid[i] = Lane(r.OffGrid, i);
    }
}

}  // namespace QUELBEX_LANES_TARGET
}  // namespace quelbex
