/*
 * Picks the lane stages by asking the processor on the first call, then hands out that same table
 * of function pointers.
 */
#include "transform/lane_chain.h"

namespace quelbex {
namespace {

LaneStages Choose() {
#ifdef QUELBEX_AVX_LANES
    __builtin_cpu_init();
    // Asked before AVX: processors with AVX2 report both, so the other order would never get here.
    if (__builtin_cpu_supports("avx2")) {
        return {avx2::RunForwardLanes, avx2::RunInverseLanes, avx2::RunInverseAtHeightLanes,
                "avx2"};
    }
    if (__builtin_cpu_supports("avx")) {
        return {avx::RunForwardLanes, avx::RunInverseLanes, avx::RunInverseAtHeightLanes, "avx"};
    }
#endif
    return {baseline::RunForwardLanes, baseline::RunInverseLanes, baseline::RunInverseAtHeightLanes,
            "sse2"};
}

}  // namespace

const LaneStages& LanesHere() {
    // Initialised once, even when several threads make the first call together.
    static const LaneStages chosen = Choose();
    return chosen;
}

}  // namespace quelbex
