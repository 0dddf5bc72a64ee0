/*
 * Picks the widest four-lane copy that both the build and the processor offer, once per process.
 */
#include "transform/four_lane_chain.h"

namespace quelbex {
namespace {

FourLaneStages Choose() {
#ifdef QUELBEX_AVX_LANES
    __builtin_cpu_init();
    // Tested before AVX, because processors with AVX2 report AVX too and would stop there.
    if (__builtin_cpu_supports("avx2")) {
        return {avx2::RunForwardFour, avx2::RunInverseFour, "avx2"};
    }
    if (__builtin_cpu_supports("avx")) {
        return {avx::RunForwardFour, avx::RunInverseFour, "avx"};
    }
#endif
    return {baseline::RunForwardFour, baseline::RunInverseFour, "sse2"};
}

}  // namespace

const FourLaneStages& FourLanesHere() {
    static const FourLaneStages chosen = Choose();
    return chosen;
}

}  // namespace quelbex
