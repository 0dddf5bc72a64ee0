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

// Eight lanes run interleaved, as two sets of four written side by side, where the registers
// hold both sets: with AVX's sixteen 256-bit registers the forward stages take 30 to 45 % less
// time so. With SSE2 (four lanes take two registers each) and in WebAssembly they take more, and
// so does the way back's iteration even with AVX (its rounds keep more values alive): there the
// eight lanes run as two sets of four one after the other (bench/lanes_bench.cpp).
#if defined(__AVX__)
using ForwardLanes = EightLanes;
#else
using ForwardLanes = FourLanes;
#endif
using BackLanes = FourLanes;

// Values `from` .. `from` + Real::kCount of `values`, as lanes.
template <class Real>
Real PartOf(const LaneValues& values, int from) {
    static_assert(kLaneCount % Real::kCount == 0);
    double part[Real::kCount];
    for (int i = 0; i < Real::kCount; ++i) {
        part[i] = values[from + i];
    }
    return LanesOf<decltype(Real::v)>(part);
}

template <class Real>
void StoreLanes(const ForwardStages<Real>& s, ForwardStages<double>* stages) {
    for (int i = 0; i < Real::kCount; ++i) {
        stages[i] = {LaneOf(s.Source, i), LaneOf(s.Shifted, i), LaneOf(s.Target, i),
                     LaneOf(s.Plane, i)};
    }
}

template <class Real>
void StoreLanes(const InverseStages<Real>& s, InverseStages<double>* stages) {
    for (int i = 0; i < Real::kCount; ++i) {
        stages[i] = {LaneOf(s.Target, i), LaneOf(s.Source, i), LaneOf(s.Source3, i),
                     LaneOf(s.Shifted, i)};
    }
}

}  // namespace

void RunForwardLanes(const ChainDefinition& chain, const LaneValues& latitudes,
                     const LaneValues& longitudes, const LaneValues& heights,
                     ForwardStages<double> (&stages)[kLaneCount]) {
    using Real = ForwardLanes;
    for (int from = 0; from < kLaneCount; from += Real::kCount) {
        StoreLanes(RunForward<Real>(chain, PartOf<Real>(latitudes, from),
                                    PartOf<Real>(longitudes, from), PartOf<Real>(heights, from)),
                   stages + from);
    }
}

void RunInverseLanes(const ChainDefinition& chain, const LaneValues& xs, const LaneValues& ys,
                     double bound, InverseStages<double> (&stages)[kLaneCount]) {
    using Real = BackLanes;
    for (int from = 0; from < kLaneCount; from += Real::kCount) {
        StoreLanes(RunInverse<Real>(chain, PartOf<Real>(xs, from), PartOf<Real>(ys, from), bound),
                   stages + from);
    }
}

void RunInverseAtHeightLanes(const ChainDefinition& chain, const LaneValues& xs,
                             const LaneValues& ys, LaneValues& heights, SurfaceHeightAt surface,
                             double bound, InverseStages<double> (&stages)[kLaneCount],
                             bool (&offGrid)[kLaneCount]) {
    using Real = BackLanes;
    for (int from = 0; from < kLaneCount; from += Real::kCount) {
        const InverseAtHeight<Real> r =
            RunInverseAtHeight<Real>(chain, PartOf<Real>(xs, from), PartOf<Real>(ys, from),
                                     PartOf<Real>(heights, from), surface, bound);
        StoreLanes(r.Stages, stages + from);
        for (int i = 0; i < Real::kCount; ++i) {
            heights[from + i] = r.Height.v[i];
            offGrid[from + i] = Lane(r.OffGrid, i);
        }
    }
}

}  // namespace QUELBEX_LANES_TARGET
}  // namespace quelbex
