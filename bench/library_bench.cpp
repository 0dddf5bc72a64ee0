// ns per point of the C library's bulk call on one thread: both methods, with heights, both
// ways, over 4,096 points spread across the country (a few outside the ČÚZK table), in the
// arrays' plainest layout and interleaved as GeoJSON keeps them.
#include <benchmark/benchmark.h>

#include <vector>

#include "library/quelbex.h"

namespace {

// Times quelbex_transform over one shared set of 4,096 points, so that the methods, directions and
// heights can be compared on the same data. CzechPoints builds the grid once and fills the planar
// side with a forward ČÚZK call; Run then reads latitude, longitude and height for the forward
// direction, or those images for the way back. The small BM_ functions only choose Run's
// arguments, while the interleaved case has its own loop because it overwrites its input.
struct Points {
    std::vector<double> Lat, Lon, H, X, Y, Bpv;
};

const Points& CzechPoints() {
    static const Points points = [] {
        Points p;
        for (int i = 0; i < 64; ++i) {
            for (int j = 0; j < 64; ++j) {
                p.Lat.push_back(48.55 + i * 2.5 / 64);  // 48.55 .. 51.05 N
                p.Lon.push_back(12.1 + j * 6.8 / 64);   // 12.1 .. 18.9 E
                // Heights climb by 1 per point and wrap after 700: point 699 gets 899, point 700
                // gets 200 again.
                p.H.push_back(200 + (i * 64 + j) % 700);
            }
        }
        const std::size_t n = p.Lat.size();
        p.X.resize(n), p.Y.resize(n), p.Bpv.resize(n);
        quelbex_transform(QUELBEX_CUZK, QUELBEX_FORWARD, QUELBEX_AXES_5513, n, p.Lat.data(), 8,
                          p.Lon.data(), 8, p.H.data(), 8, p.X.data(), 8, p.Y.data(), 8,
                          p.Bpv.data(), 8, nullptr, 0);
        // A point outside the table stays outside on the way back: a pair inside stands in for it.
        for (std::size_t i = 0; i < n; ++i) {
            // Written as a negated "less than" so that NaN is caught as well as infinity; "X >=
            // 1e300" would let NaN through.
            if (!(p.X[i] < 1e300)) {
                p.X[i] = 1100000, p.Y[i] = 600000, p.Bpv[i] = 400;
            }
        }
        return p;
    }();
    return points;
}

void Run(benchmark::State& state, quelbex_method method, quelbex_direction direction,
         bool heights) {
    const Points& p = CzechPoints();
    const std::size_t n = p.Lat.size();
    const bool forward = direction == QUELBEX_FORWARD;
    const std::vector<double>& first = forward ? p.Lat : p.X;
    const std::vector<double>& second = forward ? p.Lon : p.Y;
    const std::vector<double>& height = forward ? p.H : p.Bpv;
    // Allocated before the loop, so the timing holds no allocation; c is left unused when heights
    // is false.
    std::vector<double> a(n), b(n), c(n);
    for (auto _ : state) {
        quelbex_transform(method, direction, QUELBEX_AXES_5513, n, first.data(), 8, second.data(),
                          8, heights ? height.data() : nullptr, 8, a.data(), 8, b.data(), 8,
                          heights ? c.data() : nullptr, 8, nullptr, 0);
        benchmark::DoNotOptimize(a.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(n));
}

void BM_LibraryPublished(benchmark::State& s) {
    Run(s, QUELBEX_PUBLISHED, QUELBEX_FORWARD, false);
}
void BM_LibraryCuzk(benchmark::State& s) {
    Run(s, QUELBEX_CUZK, QUELBEX_FORWARD, false);
}
void BM_LibraryCuzkHeights(benchmark::State& s) {
    Run(s, QUELBEX_CUZK, QUELBEX_FORWARD, true);
}
// Starts from the pairs the ČÚZK method produced, since Points keeps a single set of images for
// both methods.
void BM_LibraryPublishedBack(benchmark::State& s) {
    Run(s, QUELBEX_PUBLISHED, QUELBEX_INVERSE, false);
}
void BM_LibraryCuzkBack(benchmark::State& s) {
    Run(s, QUELBEX_CUZK, QUELBEX_INVERSE, false);
}
void BM_LibraryCuzkHeightsBack(benchmark::State& s) {
    Run(s, QUELBEX_CUZK, QUELBEX_INVERSE, true);
}

// GeoJSON's interleaved longitude, latitude converted in place into east, north.
void BM_LibraryCuzkInterleavedInPlace(benchmark::State& state) {
    const Points& p = CzechPoints();
    const std::size_t n = p.Lat.size();
    std::vector<double> source(2 * n), xy(2 * n);
    for (std::size_t i = 0; i < n; ++i) {
        source[2 * i] = p.Lon[i], source[2 * i + 1] = p.Lat[i];
    }
    for (auto _ : state) {
        state.PauseTiming();
        // Each pass overwrites xy, so the degrees must be restored or the next pass would convert
        // planar coordinates. The copy is kept out of the timing.
        xy = source;
        state.ResumeTiming();
        // Strides are in bytes: 16 steps over two doubles, so point 1 has its longitude at xy[2]
        // and its latitude at xy[3].
        quelbex_transform(QUELBEX_CUZK, QUELBEX_FORWARD, QUELBEX_AXES_5514, n, &xy[1], 16, &xy[0],
                          16, nullptr, 0, &xy[0], 16, &xy[1], 16, nullptr, 0, nullptr, 0);
        benchmark::DoNotOptimize(xy.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(n));
}

BENCHMARK(BM_LibraryPublished);
BENCHMARK(BM_LibraryCuzk);
BENCHMARK(BM_LibraryCuzkHeights);
BENCHMARK(BM_LibraryPublishedBack);
BENCHMARK(BM_LibraryCuzkBack);
BENCHMARK(BM_LibraryCuzkHeightsBack);
BENCHMARK(BM_LibraryCuzkInterleavedInPlace);

}  // namespace

// Defines main, so it must stay outside the unnamed namespace.
BENCHMARK_MAIN();
