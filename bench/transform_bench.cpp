// ns per point of the whole WGS84 -> S-JTSK chain and of the way back, over points spread across
// the country.
#include <benchmark/benchmark.h>

#include <optional>
#include <vector>

#include "czech_points.h"
#include "transform/angle.h"
#include "transform/cuzk_conversion.h"
#include "transform/inverse_conversion.h"
#include "transform/krovak.h"
#include "transform/point_conversion.h"

namespace quelbex {
namespace {

using bench::CzechPoints;
using bench::RadianPoint;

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

// kLaneCount points or pairs at once, as the file converter and the library take them; items
// are points. `convert` gets the records and the values of the next lanes, taken in turn from
// `values` (each an array of the call's inputs).
template <class Record, class Values, class Convert>
void RunBatches(benchmark::State& state, const std::vector<Values>& values, Convert convert) {
    Record c[kLaneCount];
    Record* records[kLaneCount];
    for (int k = 0; k < kLaneCount; ++k) {
        records[k] = &c[k];
    }
    std::size_t i = 0;
    for (auto _ : state) {
        const Values* lanes[kLaneCount];
        for (int k = 0; k < kLaneCount; ++k) {
            lanes[k] = &values[(i + k) % values.size()];
        }
        i += kLaneCount;
        convert(records, lanes);
        benchmark::DoNotOptimize(c);
    }
    state.SetItemsProcessed(kLaneCount * state.iterations());
}

struct Triple {
    double A, B;
    std::optional<double> H;
};

// The points (radians), at heights when `heights` is given.
std::vector<Triple> Triples(const std::vector<RadianPoint>& points,
                            const std::vector<double>* heights = nullptr) {
    std::vector<Triple> triples;
    for (std::size_t k = 0; k < points.size(); ++k) {
        triples.push_back({points[k].lat, points[k].lon,
                           heights ? std::optional<double>((*heights)[k]) : std::nullopt});
    }
    return triples;
}

// Their S-JTSK images by the ČÚZK method (X, Y and with heights H).
std::vector<Triple> CuzkImages(const std::vector<Triple>& points) {
    std::vector<Triple> images;
    for (const Triple& p : points) {
        PointConversion c;
        ConvertPointCuzk(c, p.A, p.B, p.H);
        images.push_back(
            {c.KrovakX, c.KrovakY, p.H ? std::optional<double>(c.HeightBpv) : std::nullopt});
    }
    return images;
}

template <class Record, class Convert>
void RunTripleBatches(benchmark::State& state, const std::vector<Triple>& triples,
                      Convert convert) {
    RunBatches<Record>(
        state, triples,
        [&](Record* const(&records)[kLaneCount], const Triple* const(&lanes)[kLaneCount]) {
            double a[kLaneCount], b[kLaneCount];
            std::optional<double> h[kLaneCount];
            for (int k = 0; k < kLaneCount; ++k) {
                a[k] = lanes[k]->A;
                b[k] = lanes[k]->B;
                h[k] = lanes[k]->H;
            }
            convert(records, a, b, h);
        });
}

void BM_ConvertPointBatch(benchmark::State& state) {
    RunTripleBatches<PointConversion>(
        state, Triples(CzechPoints()),
        [](PointConversion* const(&r)[kLaneCount], const LaneValues& a, const LaneValues& b,
           const LaneHeights&) { ConvertPointBatch(r, a, b); });
}
BENCHMARK(BM_ConvertPointBatch);

void BM_ConvertInverseBatch(benchmark::State& state) {
    std::vector<Triple> pairs;
    for (const RadianPoint& p : CzechPoints()) {
        PointConversion c;
        ConvertPoint(c, p.lat, p.lon);
        pairs.push_back({c.KrovakX, c.KrovakY, std::nullopt});
    }
    RunTripleBatches<InverseConversion>(
        state, pairs,
        [](InverseConversion* const(&r)[kLaneCount], const LaneValues& a, const LaneValues& b,
           const LaneHeights&) { ConvertInverseBatch(r, a, b); });
}
BENCHMARK(BM_ConvertInverseBatch);

// The ČÚZK method in batches, without heights and with them (goals: the method at most 1.2 times
// the published one, with heights at most 1.3 times without).
void ConvertPointCuzkBatches(benchmark::State& state, const std::vector<Triple>& points) {
    RunTripleBatches<PointConversion>(
        state, points,
        [](PointConversion* const(&r)[kLaneCount], const LaneValues& a, const LaneValues& b,
           const LaneHeights& h) { benchmark::DoNotOptimize(ConvertPointCuzkBatch(r, a, b, h)); });
}
void ConvertInverseCuzkBatches(benchmark::State& state, const std::vector<Triple>& pairs) {
    RunTripleBatches<InverseConversion>(
        state, pairs,
        [](InverseConversion* const(&r)[kLaneCount], const LaneValues& a, const LaneValues& b,
           const LaneHeights& h) {
            benchmark::DoNotOptimize(ConvertInverseCuzkBatch(r, a, b, h));
        });
}

void BM_ConvertPointCuzkBatch(benchmark::State& state) {
    ConvertPointCuzkBatches(state, Triples(PointsInTable()));
}
BENCHMARK(BM_ConvertPointCuzkBatch);

void BM_ConvertPointCuzkBatchWithHeight(benchmark::State& state) {
    const std::vector<RadianPoint> points = PointsInTable();
    const std::vector<double> heights = Heights(points.size());
    ConvertPointCuzkBatches(state, Triples(points, &heights));
}
BENCHMARK(BM_ConvertPointCuzkBatchWithHeight);

void BM_ConvertInverseCuzkBatch(benchmark::State& state) {
    ConvertInverseCuzkBatches(state, CuzkImages(Triples(PointsInTable())));
}
BENCHMARK(BM_ConvertInverseCuzkBatch);

void BM_ConvertInverseCuzkBatchWithHeight(benchmark::State& state) {
    const std::vector<RadianPoint> points = PointsInTable();
    const std::vector<double> heights = Heights(points.size());
    ConvertInverseCuzkBatches(state, CuzkImages(Triples(points, &heights)));
}
BENCHMARK(BM_ConvertInverseCuzkBatchWithHeight);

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
