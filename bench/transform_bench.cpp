// ns per point of the whole WGS84 -> S-JTSK chain and of the way back, over points spread across
// the country.
#include <benchmark/benchmark.h>

#include <vector>

#include "transform/angle.h"
#include "transform/cuzk_conversion.h"
#include "transform/inverse_conversion.h"
#include "transform/krovak.h"
#include "transform/point_conversion.h"

namespace quelbex {
namespace {

struct RadianPoint {
    double lat, lon;
};

std::vector<RadianPoint> CzechPoints() {
    std::vector<RadianPoint> points;
    for (int i = 0; i < 64; ++i) {
        for (int j = 0; j < 64; ++j) {
            points.push_back({DegreesToRadians(48.55 + i * 2.5 / 64),   // 48.55 .. 51.05 N
                              DegreesToRadians(12.1 + j * 6.8 / 64)});  // 12.1 .. 18.9 E
        }
    }
    return points;
}

void BM_ConvertPoint(benchmark::State& state) {
    const std::vector<RadianPoint> points = CzechPoints();
    PointConversion c;
    std::size_t i = 0;
    for (auto _ : state) {
        const RadianPoint& p = points[i++ % points.size()];
        ConvertPoint(c, p.lat, p.lon);
        benchmark::DoNotOptimize(c);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ConvertPoint);

// The same points where the ČÚZK table covers them (about 70 % of them).
std::vector<RadianPoint> PointsInTable() {
    std::vector<RadianPoint> inside;
    for (const RadianPoint& p : CzechPoints()) {
        PointConversion c;
        if (ConvertPointCuzk(c, p.lat, p.lon) == CuzkOutcome::Converted) {
            inside.push_back(p);
        }
    }
    return inside;
}

// The ČÚZK method: the chain through S-JTSK/05, the modified projection and the table's
// interpolation.
void BM_ConvertPointCuzk(benchmark::State& state) {
    const std::vector<RadianPoint> points = PointsInTable();
    PointConversion c;
    std::size_t i = 0;
    for (auto _ : state) {
        const RadianPoint& p = points[i++ % points.size()];
        benchmark::DoNotOptimize(ConvertPointCuzk(c, p.lat, p.lon));
        benchmark::DoNotOptimize(c);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ConvertPointCuzk);

// Four at a time, as the file converter runs it.
void BM_ConvertPointCuzkQuad(benchmark::State& state) {
    const std::vector<RadianPoint> points = PointsInTable();
    PointConversion c[4];
    PointConversion* const records[4] = {&c[0], &c[1], &c[2], &c[3]};
    std::size_t i = 0;
    for (auto _ : state) {
        double lats[4], lons[4];
        for (std::size_t k = 0; k < 4; ++k) {
            const RadianPoint& p = points[(i + k) % points.size()];
            lats[k] = p.lat;
            lons[k] = p.lon;
        }
        i += 4;
        benchmark::DoNotOptimize(ConvertPointCuzkQuad(records, lats, lons));
        benchmark::DoNotOptimize(c);
    }
    state.SetItemsProcessed(4 * state.iterations());
}
BENCHMARK(BM_ConvertPointCuzkQuad);

// Its way back, from the S-JTSK pairs of the same points.
void BM_ConvertInverseCuzk(benchmark::State& state) {
    std::vector<PlanarPoint> pairs;
    for (const RadianPoint& p : PointsInTable()) {
        PointConversion c;
        ConvertPointCuzk(c, p.lat, p.lon);
        pairs.push_back({c.KrovakX, c.KrovakY});
    }
    InverseConversion c;
    std::size_t i = 0;
    for (auto _ : state) {
        const PlanarPoint& p = pairs[i++ % pairs.size()];
        benchmark::DoNotOptimize(ConvertInverseCuzk(c, p.X, p.Y));
        benchmark::DoNotOptimize(c);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ConvertInverseCuzk);

// The same four pairs at a time, as the file converter takes them.
void BM_ConvertInverseCuzkQuad(benchmark::State& state) {
    std::vector<PlanarPoint> pairs;
    for (const RadianPoint& p : PointsInTable()) {
        PointConversion c;
        ConvertPointCuzk(c, p.lat, p.lon);
        pairs.push_back({c.KrovakX, c.KrovakY});
    }
    InverseConversion c[4];
    InverseConversion* const records[4] = {&c[0], &c[1], &c[2], &c[3]};
    std::size_t i = 0;
    for (auto _ : state) {
        double xs[4], ys[4];
        for (std::size_t k = 0; k < 4; ++k) {
            const PlanarPoint& p = pairs[(i + k) % pairs.size()];
            xs[k] = p.X;
            ys[k] = p.Y;
        }
        i += 4;
        benchmark::DoNotOptimize(ConvertInverseCuzkQuad(records, xs, ys));
        benchmark::DoNotOptimize(c);
    }
    state.SetItemsProcessed(4 * state.iterations());
}
BENCHMARK(BM_ConvertInverseCuzkQuad);

// The ČÚZK chain in three dimensions over the same points, heights from 0 to 1,600 m: h in the
// geocentric step and H from the quasigeoid (goal: at most 1.1 times BM_ConvertPointCuzk).
std::vector<double> Heights(std::size_t count) {
    std::vector<double> heights;
    for (std::size_t i = 0; i < count; ++i) {
        heights.push_back(100.0 * static_cast<double>(i % 17));
    }
    return heights;
}

void BM_ConvertPointCuzkWithHeight(benchmark::State& state) {
    const std::vector<RadianPoint> points = PointsInTable();
    const std::vector<double> heights = Heights(points.size());
    PointConversion c;
    std::size_t i = 0;
    for (auto _ : state) {
        const std::size_t k = i++ % points.size();
        benchmark::DoNotOptimize(ConvertPointCuzk(c, points[k].lat, points[k].lon, heights[k]));
        benchmark::DoNotOptimize(c);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ConvertPointCuzkWithHeight);

// Its way back from X, Y and H (goal: at most 1.1 times BM_ConvertInverseCuzk).
void BM_ConvertInverseCuzkWithHeight(benchmark::State& state) {
    struct Triple {
        double X, Y, H;
    };
    std::vector<Triple> triples;
    const std::vector<RadianPoint> points = PointsInTable();
    const std::vector<double> heights = Heights(points.size());
    for (std::size_t k = 0; k < points.size(); ++k) {
        PointConversion c;
        ConvertPointCuzk(c, points[k].lat, points[k].lon, heights[k]);
        triples.push_back({c.KrovakX, c.KrovakY, c.HeightBpv});
    }
    InverseConversion c;
    std::size_t i = 0;
    for (auto _ : state) {
        const Triple& t = triples[i++ % triples.size()];
        benchmark::DoNotOptimize(ConvertInverseCuzk(c, t.X, t.Y, t.H));
        benchmark::DoNotOptimize(c);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ConvertInverseCuzkWithHeight);

// Four points at once, as the file converter does, with bit-identical results.
void BM_ConvertPointQuad(benchmark::State& state) {
    const std::vector<RadianPoint> points = CzechPoints();
    PointConversion c[4];
    PointConversion* const records[4] = {&c[0], &c[1], &c[2], &c[3]};
    std::size_t i = 0;
    for (auto _ : state) {
        double lats[4], lons[4];
        for (std::size_t k = 0; k < 4; ++k) {
            const RadianPoint& p = points[(i + k) % points.size()];
            lats[k] = p.lat;
            lons[k] = p.lon;
        }
        i += 4;
        ConvertPointQuad(records, lats, lons);
        benchmark::DoNotOptimize(c);
    }
    state.SetItemsProcessed(4 * state.iterations());
}
BENCHMARK(BM_ConvertPointQuad);

// The way back, over the planar images of the same points.
void BM_ConvertInverse(benchmark::State& state) {
    std::vector<PointConversion> points;
    for (const RadianPoint& p : CzechPoints()) {
        ConvertPoint(points.emplace_back(), p.lat, p.lon);
    }
    InverseConversion c;
    std::size_t i = 0;
    for (auto _ : state) {
        const PointConversion& p = points[i++ % points.size()];
        ConvertInverse(c, p.KrovakX, p.KrovakY);
        benchmark::DoNotOptimize(c);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ConvertInverse);

// Four pairs at once, as the file converter does; items are points.
void BM_ConvertInverseQuad(benchmark::State& state) {
    std::vector<PointConversion> points;
    for (const RadianPoint& p : CzechPoints()) {
        ConvertPoint(points.emplace_back(), p.lat, p.lon);
    }
    InverseConversion c[4];
    InverseConversion* const records[4] = {&c[0], &c[1], &c[2], &c[3]};
    std::size_t i = 0;
    for (auto _ : state) {
        double xs[4], ys[4];
        for (std::size_t k = 0; k < 4; ++k) {
            const PointConversion& p = points[(i + k) % points.size()];
            xs[k] = p.KrovakX;
            ys[k] = p.KrovakY;
        }
        i += 4;
        ConvertInverseQuad(records, xs, ys);
        benchmark::DoNotOptimize(c);
    }
    state.SetItemsProcessed(4 * state.iterations());
}
BENCHMARK(BM_ConvertInverseQuad);

void BM_SplitDegrees(benchmark::State& state) {
    double angle = 50.465671925;
    for (auto _ : state) {
        benchmark::DoNotOptimize(SplitDegrees(angle));
        angle += 1e-7;
    }
}
BENCHMARK(BM_SplitDegrees);

}  // namespace
}  // namespace quelbex

BENCHMARK_MAIN();
