// The four-lane stages, compiled once per instruction set (see QUELBEX_LANES_TARGET in lanes.h):
// everything instantiated here belongs to that set's namespace.
#include "transform/four_lane_chain.h"

namespace quelbex {
// Each instruction set's build needs its own namespace name: with a shared one the definitions
// below would clash at link time.
inline namespace QUELBEX_LANES_TARGET {
namespace {

// Picks point i (0 to 3, not checked) out of every coordinate's vector, giving plain doubles.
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

}  // namespace

void RunForwardFour(const ChainDefinition& chain, const double (&latitudes)[4],
                    const double (&longitudes)[4], ForwardStages<double> (&stages)[4]) {
    const ForwardStages<FourLanes> s =
        RunForward<FourLanes>(chain, LanesOf(latitudes), LanesOf(longitudes), 0.0);
    for (int i = 0; i < 4; ++i) {
        // Filled by position, so the order must follow the members of ForwardStages; LaneOf's
        // overload follows each stage's type.
        stages[i] = {LaneOf(s.Source, i), LaneOf(s.Shifted, i), LaneOf(s.Target, i),
                     LaneOf(s.Plane, i)};
    }
}

void RunInverseFour(const ChainDefinition& chain, const double (&xs)[4], const double (&ys)[4],
                    double bound, InverseStages<double> (&stages)[4]) {
    // All four points share the one bound, while each has its own x and y lane.
    const InverseStages<FourLanes> s =
        RunInverse<FourLanes>(chain, LanesOf(xs), LanesOf(ys), bound);
    for (int i = 0; i < 4; ++i) {
        // The inverse stages have an order of their own, starting from Target, and it must match
        // InverseStages.
        stages[i] = {LaneOf(s.Target, i), LaneOf(s.Source, i), LaneOf(s.Source3, i),
                     LaneOf(s.Shifted, i)};
    }
}

}  // namespace QUELBEX_LANES_TARGET
}  // namespace quelbex
