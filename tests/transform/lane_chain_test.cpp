#include "transform/lane_chain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "transform/angle.h"
#include "transform/cuzk_conversion.h"

namespace quelbex {
namespace {

// Bit for bit, except that any NaN equals any NaN: its sign and payload depend on operand order,
// which the compiler may choose differently.
template <class Stages>
bool SameBits(const Stages& a, const Stages& b) {
    static_assert(sizeof(Stages) % sizeof(double) == 0);
    double x[sizeof(Stages) / sizeof(double)], y[sizeof(Stages) / sizeof(double)];
    std::memcpy(x, &a, sizeof a);
    std::memcpy(y, &b, sizeof b);
    for (std::size_t i = 0; i < std::size(x); ++i) {
        if (!(std::isnan(x[i]) && std::isnan(y[i])) && std::memcmp(&x[i], &y[i], 8) != 0) {
            return false;
        }
    }
    return true;
}

struct Copy {
    std::string Name;
    LaneStages Stages;
};

// Every copy this build has and this processor can run.
std::vector<Copy> Copies() {
    std::vector<Copy> copies = {{"sse2",
                                 {baseline::RunForwardLanes, baseline::RunInverseLanes,
                                  baseline::RunInverseAtHeightLanes, "sse2"}}};
#ifdef QUELBEX_AVX_LANES
    if (__builtin_cpu_supports("avx")) {
        copies.push_back(
            {"avx",
             {avx::RunForwardLanes, avx::RunInverseLanes, avx::RunInverseAtHeightLanes, "avx"}});
    } else {
        std::printf("this processor has no AVX: only the SSE2 copy is compared\n");
    }
    if (__builtin_cpu_supports("avx2")) {
        copies.push_back({"avx2",
                          {avx2::RunForwardLanes, avx2::RunInverseLanes,
                           avx2::RunInverseAtHeightLanes, "avx2"}});
    } else {
        std::printf("this processor has no AVX2: its copy is not compared\n");
    }
#endif
    return copies;
}

struct Method {
    const char* Name;
    const ChainDefinition& Chain;
    double Bound;  // rad, as the method's way back takes it
};
const Method kMethods[] = {{"published", kPublishedChain, 1e-9}, {"cuzk", kCuzkChain, 1e-12}};

// A height for each lane: zero (as for a point without one), ordinary ones, and none that
// means anything.
double HeightOfLane(std::size_t i) {
    const double heights[] = {0.0, 312.5, -40.0, 1602.75, NAN, 8.0e6, -0.0};
    return heights[i % std::size(heights)];
}

// Points over the country and beyond, and some without meaning, each in each lane, at heights.
TEST(LaneStages, EveryCopyGivesEachLaneTheBitsOfASinglePoint) {
    std::vector<std::pair<double, double>> points;  // radians
    for (double lat = 47.0; lat <= 52.0; lat += 0.3) {
        for (double lon = 11.0; lon <= 20.0; lon += 0.4) {
            points.emplace_back(DegreesToRadians(lat), DegreesToRadians(lon));
        }
    }
    for (const auto& [lat, lon] :
         {std::pair{90.0, 0.0}, {0.0, -120.0}, {-45.5, 179.9}, {NAN, 14.0}, {50.0, INFINITY}}) {
        points.emplace_back(DegreesToRadians(lat), DegreesToRadians(lon));
    }
    for (const Copy& copy : Copies()) {
        for (const Method& m : kMethods) {
            SCOPED_TRACE(copy.Name + " " + m.Name);
            for (std::size_t i = 0; i < points.size(); i += 3) {
                double lats[kLaneCount], lons[kLaneCount], heights[kLaneCount];
                for (int k = 0; k < kLaneCount; ++k) {
                    std::tie(lats[k], lons[k]) = points[(i + k) % points.size()];
                    heights[k] = HeightOfLane(i / 3 + k);
                }
                ForwardStages<double> lanes[kLaneCount];
                copy.Stages.Forward(m.Chain, lats, lons, heights, lanes);
                for (int k = 0; k < kLaneCount; ++k) {
                    const ForwardStages<double> one =
                        RunForward<double>(m.Chain, lats[k], lons[k], heights[k]);
                    ASSERT_TRUE(SameBits(one, lanes[k]))
                        << lats[k] << ", " << lons[k] << ", " << heights[k] << " lane " << k;
                }
            }
        }
    }
}

// Pairs whose way back converges at once, later, or never (far off, at the apex, not finite).
TEST(LaneStages, EveryCopyGivesEachLaneTheBitsOfASinglePointBack) {
    std::vector<std::pair<double, double>> pairs = {
        {6691204, 3511596}, {0, 0}, {NAN, 600000}, {1000000, INFINITY}, {1353000, 163000}};
    for (double x = 940000; x <= 1240000; x += 30000) {
        for (double y = 430000; y <= 900000; y += 40000) {
            pairs.emplace_back(x, y);
        }
    }
    for (const Copy& copy : Copies()) {
        for (const Method& m : kMethods) {
            SCOPED_TRACE(copy.Name + " " + m.Name);
            for (std::size_t i = 0; i < pairs.size(); ++i) {
                double xs[kLaneCount], ys[kLaneCount];
                for (int k = 0; k < kLaneCount; ++k) {
                    std::tie(xs[k], ys[k]) = pairs[(i + k * 5) % pairs.size()];
                }
                InverseStages<double> lanes[kLaneCount];
                copy.Stages.Inverse(m.Chain, xs, ys, m.Bound, lanes);
                for (int k = 0; k < kLaneCount; ++k) {
                    const InverseStages<double> one =
                        RunInverse<double>(m.Chain, xs[k], ys[k], m.Bound);
                    ASSERT_TRUE(SameBits(one, lanes[k])) << xs[k] << ", " << ys[k];
                }
            }
        }
    }
}

// A surface of heights with a hole in it and an edge, so that lanes are refused at the start,
// at the point found, or not at all, beside each other.
double TestSurface(double latitude, double longitude) {
    const double lat = latitude * 180 / 3.141592653589793;
    const double lon = longitude * 180 / 3.141592653589793;
    if (!(lat > 48.5 && lat < 51.1 && lon > 12.0 && lon < 18.9) ||
        (lat > 49.6 && lat < 49.7 && lon > 15.0 && lon < 15.2)) {
        return NAN;
    }
    return 40.0 + lat - 0.3 * lon;
}

// The way back at heights over a surface: each lane's stages, height and refusal are those of a
// single point's run, whatever the other lanes hold.
TEST(LaneStages, EveryCopyGivesEachLaneTheBitsOfASinglePointBackAtItsHeight) {
    std::vector<std::pair<double, double>> pairs = {
        {6691204, 3511596}, {0, 0}, {NAN, 600000}, {1000000, INFINITY}, {1353000, 163000}};
    for (double x = 940000; x <= 1240000; x += 17000) {
        for (double y = 430000; y <= 900000; y += 23000) {
            pairs.emplace_back(x, y);
        }
    }
    std::size_t offGrid = 0;
    for (const Copy& copy : Copies()) {
        for (const Method& m : kMethods) {
            SCOPED_TRACE(copy.Name + " " + m.Name);
            for (std::size_t i = 0; i < pairs.size(); ++i) {
                double xs[kLaneCount], ys[kLaneCount], heights[kLaneCount];
                for (int k = 0; k < kLaneCount; ++k) {
                    std::tie(xs[k], ys[k]) = pairs[(i + k * 5) % pairs.size()];
                    heights[k] = HeightOfLane(i + k);
                }
                const std::vector<double> normal(std::begin(heights), std::end(heights));
                InverseStages<double> lanes[kLaneCount];
                bool refused[kLaneCount];
                copy.Stages.InverseAtHeight(m.Chain, xs, ys, heights, TestSurface, m.Bound, lanes,
                                            refused);
                for (int k = 0; k < kLaneCount; ++k) {
                    const InverseAtHeight<double> one = RunInverseAtHeight<double>(
                        m.Chain, xs[k], ys[k], normal[k], TestSurface, m.Bound);
                    ASSERT_TRUE(SameBits(one.Stages, lanes[k])) << xs[k] << ", " << ys[k];
                    ASSERT_TRUE(SameBits(one.Height, heights[k])) << xs[k] << ", " << ys[k];
                    ASSERT_EQ(one.OffGrid, refused[k]) << xs[k] << ", " << ys[k];
                    offGrid += refused[k];
                }
            }
        }
    }
    EXPECT_GT(offGrid, 100u);
}

TEST(LaneStages, TheCopyInUseIsOneOfThem) {
    const std::string name = LanesHere().Name;
    EXPECT_TRUE(name == "sse2" || name == "avx" || name == "avx2") << name;
#ifdef QUELBEX_AVX_LANES
    EXPECT_EQ(name == "avx2", __builtin_cpu_supports("avx2") != 0);
    EXPECT_EQ(name == "avx", __builtin_cpu_supports("avx") != 0 && !__builtin_cpu_supports("avx2"));
#endif
}

}  // namespace
}  // namespace quelbex
