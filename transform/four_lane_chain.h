// Four points through a chain at once: the forward stages and the way back of chain.h with
// FourLanes, each lane bit-identical to a single point's run. Built twice on x86-64: for the
// baseline (SSE2) and, in a file of its own with AVX, for processors that have it; the first call
// asks the processor which to use. Either gives the same bytes: the lanes see the same IEEE
// operations in the same order, and nothing is fused into a multiply-add.
#pragma once

#include "transform/chain.h"

namespace quelbex {

// What a copy of the four-lane stages offers. The values go in and out as plain doubles, so
// that no vector crosses from one instruction set's code to the other's.
#define QUELBEX_FOUR_LANE_STAGES                                                                  \
    void RunForwardFour(const ChainDefinition& chain, const double(&latitudes)[4],                \
                        const double(&longitudes)[4], ForwardStages<double>(&stages)[4]);         \
    void RunInverseFour(const ChainDefinition& chain, const double(&xs)[4], const double(&ys)[4], \
                        double bound, InverseStages<double>(&stages)[4]);

// Inline as lanes.h opens them, in every file alike; call them by their namespace.
inline namespace baseline {
QUELBEX_FOUR_LANE_STAGES
}
#ifdef QUELBEX_AVX_LANES
inline namespace avx {
QUELBEX_FOUR_LANE_STAGES
}
#endif
#undef QUELBEX_FOUR_LANE_STAGES

// The copy for this processor: AVX where it has it (and this build made that copy), SSE2
// otherwise.
struct FourLaneStages {
    void (*Forward)(const ChainDefinition&, const double (&)[4], const double (&)[4],
                    ForwardStages<double> (&)[4]);
    void (*Inverse)(const ChainDefinition&, const double (&)[4], const double (&)[4], double,
                    InverseStages<double> (&)[4]);
    const char* Name;  // "avx" or "sse2", for the benchmarks' notes
};
const FourLaneStages& FourLanesHere();

}  // namespace quelbex
