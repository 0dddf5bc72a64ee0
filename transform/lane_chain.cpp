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

// The way back runs as two sets of four, one after the other: interleaved, its rounds (each lane
// stopping on its own) took longer than apart, the eight lanes' values no longer in registers.
using BackLanes = FourLanes;
constexpr int kBackCount = BackLanes::kCount;
static_assert(kLaneCount % kBackCount == 0);

// Values `from` .. `from` + kBackCount of `values`, as lanes.
BackLanes BackLanesOf(const LaneValues& values, int from) {
    double part[kBackCount];
    for (int i = 0; i < kBackCount; ++i) {
        part[i] = values[from + i];
    }
    return LanesOf<decltype(BackLanes::v)>(part);
}

void StoreLanes(const InverseStages<BackLanes>& s, InverseStages<double>* stages) {
    for (int i = 0; i < kBackCount; ++i) {
        stages[i] = {LaneOf(s.Target, i), LaneOf(s.Source, i), LaneOf(s.Source3, i),
                     LaneOf(s.Shifted, i)};
    }
}

}  // namespace

void RunForwardLanes(const ChainDefinition& chain, const LaneValues& latitudes,
                     const LaneValues& longitudes, const LaneValues& heights,
                     ForwardStages<double> (&stages)[kLaneCount]) {
    const ForwardStages<ChainLanes> s =
        RunForward<ChainLanes>(chain, LanesOf(latitudes), LanesOf(longitudes), LanesOf(heights));
    for (int i = 0; i < kLaneCount; ++i) {
        stages[i] = {LaneOf(s.Source, i), LaneOf(s.Shifted, i), LaneOf(s.Target, i),
                     LaneOf(s.Plane, i)};
    }
}

void RunInverseLanes(const ChainDefinition& chain, const LaneValues& xs, const LaneValues& ys,
                     double bound, InverseStages<double> (&stages)[kLaneCount]) {
    for (int from = 0; from < kLaneCount; from += kBackCount) {
        StoreLanes(
            RunInverse<BackLanes>(chain, BackLanesOf(xs, from), BackLanesOf(ys, from), bound),
            stages + from);
    }
}

void RunInverseAtHeightLanes(const ChainDefinition& chain, const LaneValues& xs,
                             const LaneValues& ys, LaneValues& heights, SurfaceHeightAt surface,
                             double bound, InverseStages<double> (&stages)[kLaneCount],
                             bool (&offGrid)[kLaneCount]) {
    for (int from = 0; from < kLaneCount; from += kBackCount) {
        const InverseAtHeight<BackLanes> r =
            RunInverseAtHeight<BackLanes>(chain, BackLanesOf(xs, from), BackLanesOf(ys, from),
                                          BackLanesOf(heights, from), surface, bound);
        StoreLanes(r.Stages, stages + from);
        for (int i = 0; i < kBackCount; ++i) {
            heights[from + i] = r.Height.v[i];
            offGrid[from + i] = Lane(r.OffGrid, i);
        }
    }
}

}  // namespace QUELBEX_LANES_TARGET
}  // namespace quelbex
