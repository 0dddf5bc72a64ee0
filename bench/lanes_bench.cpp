// The chain's stages alone over lanes of four and of eight points, compiled as the chain's copy
// for this processor is (AVX2 with the lanes' inlining where the build makes that copy, the
// baseline otherwise), so that the two widths are weighed against each other in one run. Goal:
// eight at least 1.3 times the points per second of four. Items are points.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "czech_points.h"
#include "transform/angle.h"
#include "transform/chain.h"

namespace quelbex {
namespace {

using bench::CzechPoints;
using bench::RadianPoint;

template <class Real>
void ChainForward(benchmark::State& state, const ChainDefinition& chain) {
    constexpr int kCount = Real::kCount;
    const std::vector<RadianPoint> points = CzechPoints();
    std::size_t i = 0;
    for (auto _ : state) {
        double lats[kCount], lons[kCount];
        for (int k = 0; k < kCount; ++k) {
            lats[k] = points[(i + k) % points.size()].lat;
            lons[k] = points[(i + k) % points.size()].lon;
        }
        i += kCount;
        using V = decltype(Real::v);
        benchmark::DoNotOptimize(RunForward<Real>(chain, LanesOf<V>(lats), LanesOf<V>(lons), 0.0));
    }
    state.SetItemsProcessed(kCount * state.iterations());
}

template <class Real>
void ChainInverse(benchmark::State& state, const ChainDefinition& chain, double bound) {
    constexpr int kCount = Real::kCount;
    std::vector<PlanarPoint> pairs;
    for (const RadianPoint& p : CzechPoints()) {
        const ForwardStages<double> s = RunForward<double>(chain, p.lat, p.lon, 0.0);
        pairs.push_back({s.Plane.X, s.Plane.Y});
    }
    std::size_t i = 0;
    for (auto _ : state) {
        double xs[kCount], ys[kCount];
        for (int k = 0; k < kCount; ++k) {
            xs[k] = pairs[(i + k) % pairs.size()].X;
            ys[k] = pairs[(i + k) % pairs.size()].Y;
        }
        i += kCount;
        using V = decltype(Real::v);
        benchmark::DoNotOptimize(RunInverse<Real>(chain, LanesOf<V>(xs), LanesOf<V>(ys), bound));
    }
    state.SetItemsProcessed(kCount * state.iterations());
}

void BM_ChainForwardFourLanes(benchmark::State& state) {
    ChainForward<FourLanes>(state, kPublishedChain);
}
BENCHMARK(BM_ChainForwardFourLanes);
void BM_ChainForwardEightLanes(benchmark::State& state) {
    ChainForward<EightLanes>(state, kPublishedChain);
}
BENCHMARK(BM_ChainForwardEightLanes);
void BM_ChainInverseFourLanes(benchmark::State& state) {
    ChainInverse<FourLanes>(state, kPublishedChain, 1e-9);
}
BENCHMARK(BM_ChainInverseFourLanes);
void BM_ChainInverseEightLanes(benchmark::State& state) {
    ChainInverse<EightLanes>(state, kPublishedChain, 1e-9);
}
BENCHMARK(BM_ChainInverseEightLanes);

}  // namespace
}  // namespace quelbex

int main(int argc, char** argv) {
#ifdef QUELBEX_AVX_LANES
    if (!__builtin_cpu_supports("avx2")) {
        std::puts("this processor has no AVX2, for which this benchmark is built");
        return 0;
    }
#endif
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
