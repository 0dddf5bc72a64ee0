// Eight points through a chain at once: the forward stages and the ways back of chain.h with
// Lanes, each lane bit-identical to a single point's run. Built three times on x86-64: for
// the baseline (SSE2) and, from the same file, with AVX and with AVX2 for processors that have
// them; the first call asks the processor which to use. Each gives the same bytes: the lanes see
// the same IEEE operations in the same order, and nothing is fused into a multiply-add.
#pragma once

#include "transform/chain.h"
#include "transform/lane_count.h"

namespace quelbex {

// What a copy of the lane stages offers, in and out as plain doubles (LaneValues), so that no
// vector crosses from one instruction set's code to the other's: forward at an ellipsoidal height
// per lane, the way back at height 0, and the way back at a height over a surface
// (RunInverseAtHeight), whose heights and refusals come in `heights` and `offGrid`.
#define QUELBEX_LANE_STAGES                                                                        \
    void RunForwardLanes(const ChainDefinition& chain, const LaneValues& latitudes,                \
                         const LaneValues& longitudes, const LaneValues& heights,                  \
                         ForwardStages<double>(&stages)[kLaneCount]);                              \
    void RunInverseLanes(const ChainDefinition& chain, const LaneValues& xs, const LaneValues& ys, \
                         double bound, InverseStages<double>(&stages)[kLaneCount]);                \
    void RunInverseAtHeightLanes(                                                                  \
        const ChainDefinition& chain, const LaneValues& xs, const LaneValues& ys,                  \
        LaneValues& heights, SurfaceHeightAt surface, double bound,                                \
        InverseStages<double>(&stages)[kLaneCount], bool(&offGrid)[kLaneCount]);

// Inline as lanes.h opens them, in every file alike; call them by their namespace.
inline namespace baseline {
QUELBEX_LANE_STAGES
}
#ifdef QUELBEX_AVX_LANES
inline namespace avx {
QUELBEX_LANE_STAGES
}
inline namespace avx2 {
QUELBEX_LANE_STAGES
}
#endif
#undef QUELBEX_LANE_STAGES

// The copy for this processor: AVX2 or AVX where it has them (and this build made those copies),
// SSE2 otherwise.
struct LaneStages {
    decltype(&baseline::RunForwardLanes) Forward;
    decltype(&baseline::RunInverseLanes) Inverse;
    decltype(&baseline::RunInverseAtHeightLanes) InverseAtHeight;
    const char* Name;  // "avx2", "avx" or "sse2", for the benchmarks' notes
};
const LaneStages& LanesHere();

}  // namespace quelbex
