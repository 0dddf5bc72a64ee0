// Four points through a chain at once: the forward stages and the way back of chain.h with
// FourLanes, each lane bit-identical to a single point's run. Built three times on x86-64: for the
// baseline (SSE2) and, from the same file, with AVX and with AVX2 for processors that have them;
// the first call asks the processor which to use. Each gives the same bytes: the lanes see the
// same IEEE operations in the same order, and nothing is fused into a multiply-add.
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
inline namespace avx2 {
QUELBEX_FOUR_LANE_STAGES
}
#endif
#undef QUELBEX_FOUR_LANE_STAGES

// The copy for this processor: AVX2 or AVX where it has them (and this build made those copies),
// SSE2 otherwise.
struct FourLaneStages {
    void (*Forward)(const ChainDefinition&, const double (&)[4], const double (&)[4],
                    ForwardStages<double> (&)[4]);
    void (*Inverse)(const ChainDefinition&, const double (&)[4], const double (&)[4], double,
                    InverseStages<double> (&)[4]);
    const char* Name;  // "avx2", "avx" or "sse2", for the benchmarks' notes
};
const FourLaneStages& FourLanesHere();

}  // namespace quelbex
