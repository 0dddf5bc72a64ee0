/*
 * Checks that calculating four points at once gives each of them exactly the stages that
 * RunForward or RunInverse gives for that point alone. Copies lists the builds of the four-lane
 * code that can run here, and both comparison tests go through each of them with each method. The
 * stages are compared whole, so a difference in an intermediate value shows even if the final
 * coordinates agree. The last test checks which copy FourLanesHere chooses.
 */
#include "transform/four_lane_chain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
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
    // The stages are read as a plain array of doubles, so a field of another type would be
    // compared as if it were part of one.
    static_assert(sizeof(Stages) % sizeof(double) == 0);
    double x[sizeof(Stages) / sizeof(double)], y[sizeof(Stages) / sizeof(double)];
    std::memcpy(x, &a, sizeof a);
    std::memcpy(y, &b, sizeof b);
    for (std::size_t i = 0; i < std::size(x); ++i) {
        // memcmp tells -0 from +0, which == would take as equal.
        if (!(std::isnan(x[i]) && std::isnan(y[i])) && std::memcmp(&x[i], &y[i], 8) != 0) {
            return false;
        }
    }
    return true;
}

struct Copy {
    std::string Name;
    FourLaneStages Stages;
};

// Every copy this build has and this processor can run.
std::vector<Copy> Copies() {
    std::vector<Copy> copies = {
        {"sse2", {baseline::RunForwardFour, baseline::RunInverseFour, "sse2"}}};
#ifdef QUELBEX_AVX_LANES
    // Asked at run time because a build with the AVX copies may run on a processor without them,
    // where calling one would stop the test with an illegal instruction.
    if (__builtin_cpu_supports("avx")) {
        copies.push_back({"avx", {avx::RunForwardFour, avx::RunInverseFour, "avx"}});
    } else {
        std::printf("this processor has no AVX: only the SSE2 copy is compared\n");
    }
    if (__builtin_cpu_supports("avx2")) {
        copies.push_back({"avx2", {avx2::RunForwardFour, avx2::RunInverseFour, "avx2"}});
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
// On the Earth's radius 1e-9 rad is about 6 mm and 1e-12 rad about 6 micrometres.
const Method kMethods[] = {{"published", kPublishedChain, 1e-9}, {"cuzk", kCuzkChain, 1e-12}};

// Points over the country and beyond, and some without meaning, each in each lane.
TEST(FourLaneStages, EveryCopyGivesEachLaneTheBitsOfASinglePoint) {
    std::vector<std::pair<double, double>> points;  // radians
    for (double lat = 47.0; lat <= 52.0; lat += 0.3) {
        for (double lon = 11.0; lon <= 20.0; lon += 0.4) {
            points.emplace_back(DegreesToRadians(lat), DegreesToRadians(lon));
        }
    }
    // These stand next to each other at the end of the list, so some calls mix them with ordinary
    // points: a NaN in one lane must not change its neighbours.
    for (const auto& [lat, lon] :
         {std::pair{90.0, 0.0}, {0.0, -120.0}, {-45.5, 179.9}, {NAN, 14.0}, {50.0, INFINITY}}) {
        points.emplace_back(DegreesToRadians(lat), DegreesToRadians(lon));
    }
    for (const Copy& copy : Copies()) {
        for (const Method& m : kMethods) {
            SCOPED_TRACE(copy.Name + " " + m.Name);
            for (std::size_t i = 0; i < points.size(); i += 3) {
                double lats[4], lons[4];
                for (std::size_t k = 0; k < 4; ++k) {
                    // Groups of four start three apart and so overlap by one: point 3 is in lane 3
                    // of the first group and lane 0 of the second. The modulo fills the last group
                    // from the start of the list.
                    std::tie(lats[k], lons[k]) = points[(i + k) % points.size()];
                }
                ForwardStages<double> four[4];
                copy.Stages.Forward(m.Chain, lats, lons, four);
                for (std::size_t k = 0; k < 4; ++k) {
                    const ForwardStages<double> one =
                        RunForward<double>(m.Chain, lats[k], lons[k], 0.0);
                    ASSERT_TRUE(SameBits(one, four[k])) << lats[k] << ", " << lons[k];
                }
            }
        }
    }
}

// Pairs whose way back converges at once, later, or never (far off, at the apex, not finite).
TEST(FourLaneStages, EveryCopyGivesEachLaneTheBitsOfASinglePointBack) {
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
                double xs[4], ys[4];
                for (std::size_t k = 0; k < 4; ++k) {
                    // As i runs over all pairs, each pair stands in each lane once. The stride of
                    // 5 keeps the five special pairs out of each other's calls, so each runs
                    // beside three ordinary ones and lanes that need different numbers of steps
                    // meet.
                    std::tie(xs[k], ys[k]) = pairs[(i + k * 5) % pairs.size()];
                }
                InverseStages<double> four[4];
                // Both sides get the same bound, as a different one could end the iteration at
                // another step and change the bits.
                copy.Stages.Inverse(m.Chain, xs, ys, m.Bound, four);
                for (std::size_t k = 0; k < 4; ++k) {
                    const InverseStages<double> one =
                        RunInverse<double>(m.Chain, xs[k], ys[k], m.Bound);
                    ASSERT_TRUE(SameBits(one, four[k])) << xs[k] << ", " << ys[k];
                }
            }
        }
    }
}

TEST(FourLaneStages, TheCopyInUseIsOneOfThem) {
    const std::string name = FourLanesHere().Name;
    EXPECT_TRUE(name == "sse2" || name == "avx" || name == "avx2") << name;
#ifdef QUELBEX_AVX_LANES
    // The builtin returns some nonzero number, not necessarily 1, hence the comparison with 0. A
    // processor with AVX2 has AVX as well, so "avx" is expected only where AVX2 is absent.
    EXPECT_EQ(name == "avx2", __builtin_cpu_supports("avx2") != 0);
    EXPECT_EQ(name == "avx", __builtin_cpu_supports("avx") != 0 && !__builtin_cpu_supports("avx2"));
#endif
}

}  // namespace
}  // namespace quelbex
