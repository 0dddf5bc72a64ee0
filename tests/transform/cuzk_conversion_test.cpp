#include "transform/cuzk_conversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "tests/transform/cuzk_vectors.h"
#include "transform/angle.h"
#include "transform/cuzk_table.h"
#include "transform/modified_krovak.h"
#include "transform/offset_grid.h"

namespace quelbex {
namespace {

constexpr double kMetreTolerance = testing::kCuzkMetreTolerance;
constexpr double kDegreeTolerance = testing::kCuzkDegreeTolerance;

using Vector = testing::CuzkVector;

std::vector<Vector> ReadVectors() {
    return testing::ReadCuzkVectors(QUELBEX_CUZK_VECTORS);
}

double Degrees(long double radians) {
    return static_cast<double>(RadiansToDegrees(static_cast<double>(radians)));
}

TEST(CuzkVectors, AreAllRead) {
    const std::vector<Vector> rows = ReadVectors();
    ASSERT_EQ(rows.size(), 39u);
    EXPECT_EQ(rows.front().place, "default point of the window");
    EXPECT_TRUE(rows.back().outside);
}

TEST(ConvertPointCuzk, MeetsTheReferenceVectors) {
    for (const Vector& v : ReadVectors()) {
        if (v.outside) {
            continue;
        }
        SCOPED_TRACE(v.place + " " + std::to_string(v.lat) + ", " + std::to_string(v.lon));
        PointConversion c;
        ASSERT_EQ(ConvertPointCuzk(c, DegreesToRadians(v.lat), DegreesToRadians(v.lon)),
                  CuzkOutcome::Converted);
        EXPECT_NEAR(c.KrovakX, v.x, kMetreTolerance);
        EXPECT_NEAR(c.KrovakY, v.y, kMetreTolerance);
    }
}

TEST(ConvertPointCuzk, RefusesPointsOutsideTheTable) {
    for (const Vector& v : ReadVectors()) {
        if (!v.outside) {
            continue;
        }
        SCOPED_TRACE(v.place);
        PointConversion c;
        EXPECT_EQ(ConvertPointCuzk(c, DegreesToRadians(v.lat), DegreesToRadians(v.lon)),
                  CuzkOutcome::OutsideTable);
        EXPECT_TRUE(std::isnan(c.KrovakX));
        EXPECT_TRUE(std::isnan(c.KrovakY));
    }
}

TEST(ConvertPointCuzk, FillsTheRecordWithTheChainThroughSjtsk05) {
    // The default point of the window: ETRS89 geocentric on GRS80, S-JTSK/05 geocentric and
    // Bessel angles, then S-JTSK; the caller's own fields stay.
    PointConversion c;
    c.LatWgs = 1.5;
    c.LonWgs = 2.5;
    const double lat = DegreesToRadians(50.465671925), lon = DegreesToRadians(14.3986261361111);
    ConvertPointCuzk(c, lat, lon);
    const Cartesian etrs = GeographicToGeocentric<double>(kGrs80, lat, lon, 0.0);
    EXPECT_EQ(c.WgsX, etrs.X);
    EXPECT_EQ(c.WgsZ, etrs.Z);
    const Cartesian back =
        HelmertTransform(kSjtsk05ToEtrs89, Cartesian{c.BesselX, c.BesselY, c.BesselZ});
    EXPECT_NEAR(back.X, etrs.X, 1e-8);
    EXPECT_NEAR(back.Y, etrs.Y, 1e-8);
    EXPECT_NEAR(back.Z, etrs.Z, 1e-8);
    const PlanarPoint modified = BesselToModifiedKrovak(c.LatBessel, c.LonBessel);
    EXPECT_NEAR(modified.X - kSjtsk05FalseOrigin, c.KrovakX, 0.5);  // the table's offsets
    EXPECT_NEAR(modified.Y - kSjtsk05FalseOrigin, c.KrovakY, 0.5);
    EXPECT_NEAR(c.KrovakX, 1001120.056608, kMetreTolerance);
    EXPECT_EQ(c.LatWgs, 1.5);
    EXPECT_EQ(c.LonWgs, 2.5);
}

bool SameBitsOrBothNan(double a, double b) {
    return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, sizeof a) == 0;
}

// A height in two lanes of three, none in the third: the lanes with heights and those without
// share a batch. Heights from the sea to the mountains and beyond.
std::optional<double> HeightOfLane(std::size_t i) {
    if (i % 3 == 2) {
        return std::nullopt;
    }
    const double heights[] = {0.0, 212.5, 1603.25, -35.0, 9000.0};
    return heights[i % std::size(heights)];
}

// Over a grid that runs over the table's edge (Austria, Germany, Poland are refused) and the
// quasigeoid's, each lane gives the bits and outcome of its own single conversion, whichever lane
// it takes and whatever the other lanes hold, with a height or without.
TEST(ConvertPointCuzkBatch, IsBitIdenticalToSingleConversions) {
    std::vector<std::pair<double, double>> points;  // radians
    for (double lat = 48.2; lat <= 51.3; lat += 0.04) {
        for (double lon = 11.9; lon <= 19.1; lon += 0.09) {
            points.emplace_back(DegreesToRadians(lat), DegreesToRadians(lon));
        }
    }
    points.emplace_back(std::numeric_limits<double>::quiet_NaN(), 0.25);
    std::size_t refused = 0, withHeight = 0;
    for (std::size_t i = 0; i < points.size(); i += 3) {  // windows overlap: lanes vary
        PointConversion batch[kLaneCount], single[kLaneCount];
        PointConversion* records[kLaneCount];
        double lats[kLaneCount], lons[kLaneCount];
        std::optional<double> heights[kLaneCount];
        CuzkOutcome expected[kLaneCount];
        for (int k = 0; k < kLaneCount; ++k) {
            records[k] = &batch[k];
            batch[k].HeightBpv = single[k].HeightBpv = -2.25;
            std::tie(lats[k], lons[k]) = points[(i + k) % points.size()];
            heights[k] = HeightOfLane(i / 3 + k);
            expected[k] = ConvertPointCuzk(single[k], lats[k], lons[k], heights[k]);
        }
        const CuzkBatchOutcome outcomes = ConvertPointCuzkBatch(records, lats, lons, heights);
        for (int k = 0; k < kLaneCount; ++k) {
            EXPECT_EQ(outcomes[k], expected[k]);
            refused += outcomes[k] == CuzkOutcome::OutsideTable ? 1 : 0;
            withHeight += heights[k].has_value() && outcomes[k] == CuzkOutcome::Converted;
            for (double PointConversion::*field :
                 {&PointConversion::WgsX, &PointConversion::WgsY, &PointConversion::WgsZ,
                  &PointConversion::BesselX, &PointConversion::BesselY, &PointConversion::BesselZ,
                  &PointConversion::LatBessel, &PointConversion::LonBessel,
                  &PointConversion::KrovakX, &PointConversion::KrovakY,
                  &PointConversion::HeightBpv}) {
                EXPECT_TRUE(SameBitsOrBothNan(batch[k].*field, single[k].*field))
                    << lats[k] << " " << lons[k] << " lane " << k;
            }
        }
    }
    EXPECT_GT(refused, 100u);
    EXPECT_GT(withHeight, 1000u);
}

// The way back over a grid of pairs that runs over the table's edge, with pairs that have no
// meaning (NaN, infinite, the cone's apex) among them, with a normal height or without: each
// lane gives the bits and outcome of its own single conversion, the fields a conversion leaves
// alone untouched as well.
TEST(ConvertInverseCuzkBatch, IsBitIdenticalToSingleConversions) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    std::vector<std::pair<double, double>> pairs;  // X, Y in metres
    for (double x = 900000; x <= 1260000; x += 9100) {
        for (double y = 410000; y <= 920000; y += 12700) {
            pairs.emplace_back(x, y);
        }
    }
    pairs.insert(pairs.end(), {{kNaN, 700000},
                               {1100000, std::numeric_limits<double>::infinity()},
                               {0, 0},
                               {1001120.17, 738666.78}});
    std::size_t refused = 0, converted = 0, withHeight = 0;
    for (std::size_t i = 0; i < pairs.size(); i += 3) {  // windows overlap: lanes vary
        InverseConversion batch[kLaneCount], single[kLaneCount];
        InverseConversion* records[kLaneCount];
        double xs[kLaneCount], ys[kLaneCount];
        std::optional<double> heights[kLaneCount];
        CuzkOutcome expected[kLaneCount];
        for (int k = 0; k < kLaneCount; ++k) {
            records[k] = &batch[k];
            batch[k].HeightEtrs = single[k].HeightEtrs = 7.5;
            batch[k].HeightBpv = single[k].HeightBpv = -2.25;
            std::tie(xs[k], ys[k]) = pairs[(i + k) % pairs.size()];
            heights[k] = HeightOfLane(i / 3 + k);
            expected[k] = ConvertInverseCuzk(single[k], xs[k], ys[k], heights[k]);
        }
        const CuzkBatchOutcome outcomes = ConvertInverseCuzkBatch(records, xs, ys, heights);
        for (int k = 0; k < kLaneCount; ++k) {
            EXPECT_EQ(outcomes[k], expected[k]);
            (outcomes[k] == CuzkOutcome::OutsideTable ? refused : converted) += 1;
            withHeight += heights[k].has_value() && outcomes[k] == CuzkOutcome::Converted;
            for (double InverseConversion::*field :
                 {&InverseConversion::KrovakX, &InverseConversion::KrovakY,
                  &InverseConversion::LatBessel, &InverseConversion::LonBessel,
                  &InverseConversion::BesselX, &InverseConversion::BesselY,
                  &InverseConversion::BesselZ, &InverseConversion::WgsX, &InverseConversion::WgsY,
                  &InverseConversion::WgsZ, &InverseConversion::LatWgs, &InverseConversion::LonWgs,
                  &InverseConversion::HeightEtrs, &InverseConversion::HeightBpv}) {
                EXPECT_TRUE(SameBitsOrBothNan(batch[k].*field, single[k].*field))
                    << xs[k] << " " << ys[k] << " lane " << k;
            }
        }
    }
    EXPECT_GT(refused, 200u);
    EXPECT_GT(converted, 500u);
    EXPECT_GT(withHeight, 300u);
}

// S-JTSK/05 as a system of its own: through the table it gives the method's S-JTSK values, and
// its way back the point it came from.
TEST(Sjtsk05, GivesTheReferenceVectorsThroughTheTableAndComesBack) {
    for (const Vector& v : ReadVectors()) {
        if (v.outside) {
            continue;
        }
        SCOPED_TRACE(v.place);
        const double lat = DegreesToRadians(v.lat), lon = DegreesToRadians(v.lon);
        const PlanarPoint sjtsk05 = Sjtsk05FromEtrs89(lat, lon);
        const std::optional<PlanarPoint> sjtsk = Sjtsk05ToSjtsk(kCuzkTable, sjtsk05);
        ASSERT_TRUE(sjtsk);
        EXPECT_NEAR(sjtsk->X, v.x, kMetreTolerance);
        EXPECT_NEAR(sjtsk->Y, v.y, kMetreTolerance);
        const Geographic back = Etrs89FromSjtsk05(sjtsk05);
        EXPECT_NEAR(Degrees(back.Latitude), v.lat, 1e-10);
        EXPECT_NEAR(Degrees(back.Longitude), v.lon, 1e-10);
    }
}

TEST(ConvertInverseCuzk, MeetsTheReferenceVectorsBackwards) {
    for (const Vector& v : ReadVectors()) {
        if (v.outside) {
            continue;
        }
        SCOPED_TRACE(v.place + " " + std::to_string(v.lat) + ", " + std::to_string(v.lon));
        InverseConversion c;
        ASSERT_EQ(ConvertInverseCuzk(c, v.x, v.y), CuzkOutcome::Converted);
        EXPECT_NEAR(Degrees(c.LatWgs), v.lat, kDegreeTolerance);
        EXPECT_NEAR(Degrees(c.LonWgs), v.lon, kDegreeTolerance);
        EXPECT_EQ(c.KrovakX, v.x);
        EXPECT_EQ(c.KrovakY, v.y);
    }
}

TEST(ConvertInverseCuzk, FindsThePointAtEtrs89HeightZero) {
    // The record of the way back holds the point whose forward chain, started at height 0,
    // meets the Bessel angles of the way back.
    InverseConversion back;
    ConvertInverseCuzk(back, 1043009.534334, 742805.791228);  // Praha
    PointConversion forward;
    ConvertPointCuzk(forward, back.LatWgs, back.LonWgs);
    EXPECT_NEAR(forward.LatBessel, back.LatBessel, 1e-12);
    EXPECT_NEAR(forward.LonBessel, back.LonBessel, 1e-12);
    EXPECT_NEAR(std::hypot(back.WgsX, back.WgsY, back.WgsZ),
                std::hypot(forward.WgsX, forward.WgsY, forward.WgsZ), 1e-6);
}

TEST(ConvertInverseCuzk, RefusesPairsOutsideTheTable) {
    // Wien and Dresden as the published method places them, and a pair off the grid.
    const double pairs[][2] = {{1267963.977, 627260.179}, {930147.218, 775694.268}, {0.0, 0.0}};
    for (const auto& p : pairs) {
        SCOPED_TRACE(::testing::Message() << p[0] << ", " << p[1]);
        InverseConversion c;
        EXPECT_EQ(ConvertInverseCuzk(c, p[0], p[1]), CuzkOutcome::OutsideTable);
        EXPECT_TRUE(std::isnan(c.LatWgs));
        EXPECT_TRUE(std::isnan(c.LonWgs));
        EXPECT_TRUE(std::isnan(c.WgsX));
        EXPECT_TRUE(std::isnan(c.LatBessel));
    }
}

// Forward then back over the table's area, 0.01 degree apart. The forward chain looks the
// offsets up at the S-JTSK/05 point and the way back at the S-JTSK point; where both lookups
// use the same nine nodes the round trip is exact, elsewhere (bands as wide as the offsets
// along the lines where the interpolation window moves) it differs by the table's own jump.
TEST(ConvertPointCuzk, ForwardThenBackReturnsThePointOverTheTable) {
    int converted = 0, sameWindow = 0;
    double worstSame = 0, worstOther = 0;
    for (double lat = 48.5; lat <= 51.1; lat += 0.01) {
        for (double lon = 12.0; lon <= 18.9; lon += 0.01) {
            PointConversion forward;
            if (ConvertPointCuzk(forward, DegreesToRadians(lat), DegreesToRadians(lon)) !=
                CuzkOutcome::Converted) {
                continue;
            }
            ++converted;
            InverseConversion back;
            ASSERT_EQ(ConvertInverseCuzk(back, forward.KrovakX, forward.KrovakY),
                      CuzkOutcome::Converted)
                << lat << ", " << lon;
            const double error = std::max(std::abs(Degrees(back.LatWgs) - lat),
                                          std::abs(Degrees(back.LonWgs) - lon));
            const PlanarPoint sjtsk05 =
                BesselToModifiedKrovak(forward.LatBessel, forward.LonBessel);
            const auto lookedUpForward =
                InterpolationWindow(kCuzkTable, -sjtsk05.Y - kCuzkTable.EastConstant,
                                    -sjtsk05.X - kCuzkTable.NorthConstant);
            const auto lookedUpBack =
                InterpolationWindow(kCuzkTable, -forward.KrovakY, -forward.KrovakX);
            ASSERT_TRUE(lookedUpForward && lookedUpBack);
            if (lookedUpForward->Column == lookedUpBack->Column &&
                lookedUpForward->Row == lookedUpBack->Row) {
                ++sameWindow;
                worstSame = std::max(worstSame, error);
            } else {
                worstOther = std::max(worstOther, error);
            }
        }
    }
    EXPECT_GT(converted, 100000);
    EXPECT_GT(sameWindow, converted - converted / 100);
    EXPECT_LT(worstSame, kDegreeTolerance);
    EXPECT_LT(worstOther, 3e-7);  // 3 cm, the largest jump of the table's interpolation
    std::printf(
        "round trip: %d points, %d with both lookups in one window: worst %.3g deg; "
        "others worst %.3g deg\n",
        converted, sameWindow, worstSame, worstOther);
}

// The table's edge both ways. Along 240 rays from the middle of the country the last point that
// converts forward is found by bisection; it and the points a micrometre to a metre inside it
// must convert back, to the point they came from. Pairs a little outward of each edge pair are
// refused or, where the way back converts them, reached: the point it finds converts forward
// to that very pair.
TEST(ConvertInverseCuzk, TheTablesEdgeIsTheSameBothWays) {
    constexpr double kPi = 3.141592653589793;
    const auto forward = [](double lat, double lon, PointConversion& c) {
        return ConvertPointCuzk(c, DegreesToRadians(lat), DegreesToRadians(lon)) ==
               CuzkOutcome::Converted;
    };
    const double middleLat = 49.8, middleLon = 15.5;
    PointConversion middle;
    ASSERT_TRUE(forward(middleLat, middleLon, middle));
    int refusedInside = 0, reachedOutside = 0, refusedOutside = 0;
    double worstInside = 0;
    for (int ray = 0; ray < 240; ++ray) {
        const double angle = 2 * kPi * ray / 240;
        const double dLat = std::sin(angle), dLon = 1.5 * std::cos(angle);
        double in = 0, out = 4;  // degrees along the ray: converts, does not
        PointConversion c;
        for (int step = 0; step < 60; ++step) {
            const double t = (in + out) / 2;
            (forward(middleLat + t * dLat, middleLon + t * dLon, c) ? in : out) = t;
        }
        for (const double inward : {0.0, 1e-10, 1e-8, 1e-7, 1e-6, 1e-5}) {
            const double t = in - inward;
            const double lat = middleLat + t * dLat, lon = middleLon + t * dLon;
            if (!forward(lat, lon, c)) {
                continue;  // the table's edge bends back across the ray here
            }
            InverseConversion back;
            if (ConvertInverseCuzk(back, c.KrovakX, c.KrovakY) != CuzkOutcome::Converted) {
                ++refusedInside;
                ADD_FAILURE() << "refused back: ray " << ray << ", " << inward << " deg inside, "
                              << c.KrovakX << ", " << c.KrovakY;
                continue;
            }
            worstInside = std::max({worstInside, std::abs(Degrees(back.LatWgs) - lat),
                                    std::abs(Degrees(back.LonWgs) - lon)});
        }
        // Outward in the plane, away from the middle's image.
        ASSERT_TRUE(forward(middleLat + in * dLat, middleLon + in * dLon, c));
        const double ex = c.KrovakX - middle.KrovakX, ey = c.KrovakY - middle.KrovakY;
        const double length = std::sqrt(ex * ex + ey * ey);
        for (const double metres : {0.01, 0.1, 0.3, 0.6, 1.0, 5.0}) {
            const double x = c.KrovakX + metres * ex / length;
            const double y = c.KrovakY + metres * ey / length;
            InverseConversion back;
            if (ConvertInverseCuzk(back, x, y) != CuzkOutcome::Converted) {
                ++refusedOutside;
                continue;
            }
            ++reachedOutside;
            PointConversion again;
            EXPECT_EQ(ConvertPointCuzk(again, back.LatWgs, back.LonWgs), CuzkOutcome::Converted)
                << x << ", " << y;
            EXPECT_NEAR(again.KrovakX, x, 1e-5) << x << ", " << y;
            EXPECT_NEAR(again.KrovakY, y, 1e-5) << x << ", " << y;
        }
    }
    EXPECT_EQ(refusedInside, 0);
    EXPECT_LT(worstInside, 3e-7);  // 3 cm, the largest jump of the table's interpolation
    EXPECT_GT(refusedOutside, 240);
    std::printf("edge: worst inside %.3g deg; outward %d pairs reached, %d refused\n", worstInside,
                reachedOutside, refusedOutside);
}

TEST(ModifiedKrovak, ReproducesTheGuidanceNotesWorkedExampleBothWays) {
    // EPSG Guidance Note 7-2, Krovak Modified: 50°12'32.442" N, 16°50'59.179" E on Bessel <->
    // X05 6050538.71 m, Y05 5568990.91 m (published to the centimetre).
    const double lat = static_cast<double>(DmsToDegrees(50, 12, 32.442));
    const double lon = static_cast<double>(DmsToDegrees(16, 50, 59.179));
    const PlanarPoint p = BesselToModifiedKrovak(DegreesToRadians(lat), DegreesToRadians(lon));
    EXPECT_NEAR(p.X, 6050538.71, 0.005);
    EXPECT_NEAR(p.Y, 5568990.91, 0.005);
    const Geographic g = ModifiedKrovakToBessel({6050538.71, 5568990.91});
    EXPECT_NEAR(Degrees(g.Latitude), lat, 1e-7);  // 5 mm of rounding is 5e-8 degree
    EXPECT_NEAR(Degrees(g.Longitude), lon, 1e-7);
    const Geographic exact = ModifiedKrovakToBessel(p);
    EXPECT_NEAR(Degrees(exact.Latitude), lat, 1e-10);
    EXPECT_NEAR(Degrees(exact.Longitude), lon, 1e-10);
}

// The stored constants of the ČÚZK chain against their defining values, derived again in long
// double: each within one unit in the last place of its double.
void ExpectStored(const char* name, double stored, long double derived) {
    const double ulp = std::nextafter(std::abs(stored), INFINITY) - std::abs(stored);
    EXPECT_LE(std::abs(static_cast<long double>(stored) - derived), ulp) << name;
}

TEST(ModifiedKrovakConstants, FollowFromTheDefiningParameters) {
    const long double pi = 3.141592653589793238462643383279502884L;
    const long double degree = pi / 180;
    const long double a = 6377397.155L, f = 1 / 299.1528128L;
    const long double e2 = f * (2 - f), e = std::sqrt(e2);
    const long double phi0 = 49.5L * degree, s0 = 78.5L * degree;
    const long double lambdaK = (24 + 50 / 60.0L) * degree;
    const long double coneAxis = (30 + 17 / 60.0L + 17.30311L / 3600) * degree;
    const long double alpha = std::sqrt(1 + e2 * std::pow(std::cos(phi0), 4) / (1 - e2));
    const long double u0 = std::asin(std::sin(phi0) / alpha);
    const long double sinPhi0 = std::sin(phi0);
    const long double k = std::tan(pi / 4 + u0 / 2) /
                          (std::pow(std::tan(pi / 4 + phi0 / 2), alpha) *
                           std::pow((1 - e * sinPhi0) / (1 + e * sinPhi0), alpha * e / 2));
    const long double r = a * std::sqrt(1 - e2) / (1 - e2 * sinPhi0 * sinPhi0);
    const long double n = std::sin(s0);
    const long double rho0 = 0.9999L * r / std::tan(s0);
    const KrovakConstants& c = kSjtsk05Krovak;
    ExpectStored("E", c.E, e);
    ExpectStored("Alpha", c.Alpha, alpha);
    ExpectStored("KSquared", c.KSquared, k * k);
    ExpectStored("CosAlphaLambdaK", c.CosAlphaLambdaK, std::cos(alpha * lambdaK));
    ExpectStored("SinAlphaLambdaK", c.SinAlphaLambdaK, std::sin(alpha * lambdaK));
    ExpectStored("SinUK", c.SinUK, std::cos(coneAxis));
    ExpectStored("CosUK", c.CosUK, std::sin(coneAxis));
    ExpectStored("N", c.N, n);
    EXPECT_EQ(c.MinusN, -c.N);
    ExpectStored("Rho0TanS0", c.Rho0TanS0, rho0 * std::pow(std::tan(s0 / 2 + pi / 4), n));

    ExpectStored("Bessel b/a", kBessel1841Epsg.BOverA, 1 - f);
    ExpectStored("Bessel a/b", kBessel1841Epsg.AOverB, 1 / (1 - f));
    const long double fGrs80 = 1 / 298.257222101L;
    ExpectStored("GRS80 b/a", kGrs80.BOverA, 1 - fGrs80);
    ExpectStored("GRS80 a/b", kGrs80.AOverB, 1 / (1 - fGrs80));
    const long double second = degree / 3600;
    ExpectStored("rx", kSjtsk05ToEtrs89.Rx, -4.9732L * second);
    ExpectStored("ry", kSjtsk05ToEtrs89.Ry, -1.529L * second);
    ExpectStored("rz", kSjtsk05ToEtrs89.Rz, -5.2484L * second);
    ExpectStored("scale", kSjtsk05ToEtrs89.Scale, 1 + 3.5378e-6L);
}

}  // namespace
}  // namespace quelbex
