// The ČÚZK chain in three dimensions: the ellipsoidal height h in the geocentric step, the normal
// height H = h - N from the quasigeoid, and the way back from X, Y and H.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tests/transform/cuzk_vectors.h"
#include "transform/angle.h"
#include "transform/conversion_method.h"
#include "transform/cuzk_conversion.h"
#include "transform/cuzk_table.h"
#include "transform/modified_krovak.h"
#include "transform/offset_grid.h"

namespace quelbex {
namespace {

// Shared with the tests of the plane conversion, so both hold to the same bounds. The metre bound
// serves the heights h and H as well as X and Y.
constexpr double kMetreTolerance = testing::kCuzkMetreTolerance;
constexpr double kDegreeTolerance = testing::kCuzkDegreeTolerance;

using Vector = testing::HeightVector;

std::vector<Vector> ReadVectors() {
    return testing::ReadHeightVectors(QUELBEX_HEIGHT_VECTORS);
}

// The cast fixes the result as double whatever RadiansToDegrees returns; the std::max calls below
// need arguments of one type.
double Degrees(double radians) {
    return static_cast<double>(RadiansToDegrees(radians));
}

// Stricter than ==: 0.0 and -0.0 differ here, and so do two NaNs with different payloads, which is
// why the caller tests for NaN separately.
bool SameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Guards the tests below: they loop over these rows and skip some, so an empty or shortened list
// would let them pass without checking much.
TEST(HeightVectors, AreAllRead) {
    const std::vector<Vector> rows = ReadVectors();
    ASSERT_EQ(rows.size(), 22u);
    EXPECT_EQ(rows.front().place, "grid node");
    EXPECT_TRUE(rows.back().outside);
}

TEST(ConvertPointCuzkWithHeight, MeetsTheReferenceVectors) {
    double worst = 0;
    for (const Vector& v : ReadVectors()) {
        if (v.outside) {
            continue;
        }
        SCOPED_TRACE(v.place);
        PointConversion c;
        // A refused row ends the test here, because its results are NaN and the comparisons after
        // it would add nothing.
        ASSERT_EQ(ConvertPointCuzk(c, DegreesToRadians(v.lat), DegreesToRadians(v.lon), v.h),
                  CuzkOutcome::Converted);
        EXPECT_NEAR(c.KrovakX, v.x, kMetreTolerance);
        EXPECT_NEAR(c.KrovakY, v.y, kMetreTolerance);
        EXPECT_NEAR(c.HeightBpv, v.H, kMetreTolerance);
        worst = std::max({worst, std::abs(c.KrovakX - v.x), std::abs(c.KrovakY - v.y),
                          std::abs(c.HeightBpv - v.H)});
    }
    std::printf("height vectors forward: worst %.3g m in X, Y or H\n", worst);
}

// Starts from the reference X, Y and H, not from the output of the forward conversion, so an error
// common to both directions cannot cancel out.
TEST(ConvertInverseCuzkWithHeight, MeetsTheReferenceVectorsBackwards) {
    double worstAngle = 0, worstHeight = 0;
    for (const Vector& v : ReadVectors()) {
        if (v.outside) {
            continue;
        }
        SCOPED_TRACE(v.place);
        InverseConversion c;
        ASSERT_EQ(ConvertInverseCuzk(c, v.x, v.y, v.H), CuzkOutcome::Converted);
        EXPECT_NEAR(Degrees(c.LatWgs), v.lat, kDegreeTolerance);
        EXPECT_NEAR(Degrees(c.LonWgs), v.lon, kDegreeTolerance);
        EXPECT_NEAR(c.HeightEtrs, v.h, kMetreTolerance);
        // Degrees and metres are tracked apart, since one maximum over both units would mean
        // nothing.
        worstAngle = std::max(
            {worstAngle, std::abs(Degrees(c.LatWgs) - v.lat), std::abs(Degrees(c.LonWgs) - v.lon)});
        worstHeight = std::max(worstHeight, std::abs(c.HeightEtrs - v.h));
    }
    std::printf("height vectors back: worst %.3g deg, %.3g m in h\n", worstAngle, worstHeight);
}

// A refusal must overwrite the results with NaN as well as report OutsideTable. HeightBpv starts
// at 0.0, so a field left alone would look like a height at sea level.
TEST(ConvertPointCuzkWithHeight, RefusesPointsOutsideBothWays) {
    for (const Vector& v : ReadVectors()) {
        if (!v.outside) {
            continue;
        }
        SCOPED_TRACE(v.place);
        PointConversion c;
        EXPECT_EQ(ConvertPointCuzk(c, DegreesToRadians(v.lat), DegreesToRadians(v.lon), v.h),
                  CuzkOutcome::OutsideTable);
        EXPECT_TRUE(std::isnan(c.KrovakX) && std::isnan(c.KrovakY) && std::isnan(c.HeightBpv));
    }
    // Wien and Dresden as the published method places them, and a pair off the grid.
    const double pairs[][2] = {{1267963.977, 627260.179}, {930147.218, 775694.268}, {0.0, 0.0}};
    for (const auto& p : pairs) {
        InverseConversion c;
        EXPECT_EQ(ConvertInverseCuzk(c, p[0], p[1], 200.0), CuzkOutcome::OutsideTable);
        EXPECT_TRUE(std::isnan(c.LatWgs) && std::isnan(c.HeightEtrs));
    }
}

// The height argument is optional, so no height and 0.0 are different inputs. They must still
// agree to the last bit, not just within a tolerance.
TEST(ConvertPointCuzkWithHeight, HeightZeroGivesTheBitsOfNoHeight) {
    // Every value but the height itself, at the reference points of both files and over a
    // coarse grid of the country.
    std::vector<std::pair<double, double>> points;
    // Rows marked outside are kept on purpose: refused points have to agree too, in outcome and in
    // their NaN fields.
    for (const testing::CuzkVector& v : testing::ReadCuzkVectors(QUELBEX_CUZK_VECTORS)) {
        points.emplace_back(v.lat, v.lon);
    }
    for (double lat = 48.55; lat < 51.1; lat += 0.1) {
        for (double lon = 12.05; lon < 18.9; lon += 0.1) {
            points.emplace_back(lat, lon);
        }
    }
    for (const auto& [lat, lon] : points) {
        PointConversion without, with;
        const CuzkOutcome a =
            ConvertPointCuzk(without, DegreesToRadians(lat), DegreesToRadians(lon));
        const CuzkOutcome b =
            ConvertPointCuzk(with, DegreesToRadians(lat), DegreesToRadians(lon), 0.0);
        ASSERT_EQ(a, b) << lat << ", " << lon;
        EXPECT_EQ(without.HeightBpv, 0.0);  // untouched without a height
        // HeightBpv is left out because the records differ there by design: given h = 0 a
        // converted point gets H = 0 - N, while without a height the field keeps its initial 0.0.
        for (double PointConversion::*field :
             {&PointConversion::WgsX, &PointConversion::WgsY, &PointConversion::WgsZ,
              &PointConversion::BesselX, &PointConversion::BesselY, &PointConversion::BesselZ,
              &PointConversion::LatBessel, &PointConversion::LonBessel, &PointConversion::KrovakX,
              &PointConversion::KrovakY}) {
            EXPECT_TRUE(SameBits(without.*field, with.*field) ||
                        (std::isnan(without.*field) && std::isnan(with.*field)))
                << lat << ", " << lon;
        }
    }
}

// The normals of the two ellipsoids differ slightly in direction, so a point raised along one
// drifts sideways against the other. A shift of 0.028 m over 1603 m is an angle of about 1.7e-5
// radian, or 3.6 seconds of arc.
TEST(ConvertPointCuzkWithHeight, TheHeightMovesTheSnezkaSummitByThreeCentimetres) {
    const double lat = DegreesToRadians(50.7358), lon = DegreesToRadians(15.7397);
    PointConversion flat, summit;
    ConvertPointCuzk(flat, lat, lon);
    ConvertPointCuzk(summit, lat, lon, 1603.0);
    const double moved = std::hypot(summit.KrovakX - flat.KrovakX, summit.KrovakY - flat.KrovakY);
    // The lower bound is what catches a height that gets ignored, as the shift would then be 0.
    EXPECT_GT(moved, 0.025);  // 2.8 cm
    EXPECT_LT(moved, 0.030);
}

// Forward then back over the country with heights from 0 to 1,600 m, 0.02 degree apart. As at
// height 0 (ConvertPointCuzk.ForwardThenBackReturnsThePointOverTheTable), where the two
// directions look the table up in different windows the angles differ by the table's own
// jump; h comes back within 0.1 mm everywhere. Every point the table takes, the quasigeoid
// takes too: its rectangle holds the whole table, so one refusal message says it all.
TEST(ConvertPointCuzkWithHeight, ForwardThenBackReturnsThePointAndHeightOverTheCountry) {
    int converted = 0, sameWindow = 0;
    double worstSame = 0, worstOther = 0, worstHeight = 0;
    int step = 0;
    for (double lat = 48.5; lat <= 51.1; lat += 0.02) {
        for (double lon = 12.0; lon <= 18.9; lon += 0.02) {
            // The counter also advances on points that are then skipped, and the first point gets
            // 100 m. A row has about 345 points, which is no multiple of 17, so the next row
            // starts at another height and a meridian sees varied heights.
            const double h = 100.0 * (++step % 17);  // 0 to 1,600 m
            PointConversion flat;
            // The conversion without a height decides whether the table takes the point. After
            // that a refusal with the height fails the test instead of skipping the point, so a
            // gap in the quasigeoid cannot pass unnoticed.
            if (ConvertPointCuzk(flat, DegreesToRadians(lat), DegreesToRadians(lon)) !=
                CuzkOutcome::Converted) {
                continue;
            }
            PointConversion forward;
            ASSERT_EQ(ConvertPointCuzk(forward, DegreesToRadians(lat), DegreesToRadians(lon), h),
                      CuzkOutcome::Converted)
                << lat << ", " << lon;
            ++converted;
            InverseConversion back;
            // Hands back H, not h: the way back has to find the same N and add it again to return
            // the h that the loop chose.
            ASSERT_EQ(ConvertInverseCuzk(back, forward.KrovakX, forward.KrovakY, forward.HeightBpv),
                      CuzkOutcome::Converted)
                << lat << ", " << lon;
            const double error = std::max(std::abs(Degrees(back.LatWgs) - lat),
                                          std::abs(Degrees(back.LonWgs) - lon));
            worstHeight = std::max(worstHeight, std::abs(back.HeightEtrs - h));
            // Rebuilds from the Bessel angles the S-JTSK/05 point at which the forward chain
            // looked up its offsets.
            const PlanarPoint sjtsk05 =
                BesselToModifiedKrovak(forward.LatBessel, forward.LonBessel);
            // The window is asked for by east, then north, while Y grows westward and X southward,
            // hence the swap and the minus signs. S-JTSK/05 values carry a false origin, which the
            // table's constants take off.
            const auto lookedUpForward =
                InterpolationWindow(kCuzkTable, -sjtsk05.Y - kCuzkTable.EastConstant,
                                    -sjtsk05.X - kCuzkTable.NorthConstant);
            // S-JTSK values need no constants: X 1043009 and Y 742806 become east -742806 and
            // north -1043009.
            const auto lookedUpBack =
                InterpolationWindow(kCuzkTable, -forward.KrovakY, -forward.KrovakX);
            // Both results are dereferenced next, so an empty one must end the test here.
            ASSERT_TRUE(lookedUpForward && lookedUpBack);
            // Equal column and row mean the same nodes in both directions, so the tight bound
            // applies; other points may differ by the table's jump and are collected separately.
            if (lookedUpForward->Column == lookedUpBack->Column &&
                lookedUpForward->Row == lookedUpBack->Row) {
                ++sameWindow;
                worstSame = std::max(worstSame, error);
            } else {
                worstOther = std::max(worstOther, error);
            }
        }
    }
    // Refused points are skipped silently, so this minimum keeps the test from passing on a
    // handful of points.
    EXPECT_GT(converted, 25000);
    // Asks for roughly 99 percent in one window, with integer division: of 25001 converted points
    // more than 25001 - 250 = 24751 must qualify. Without it a lookup gone astray could move most
    // points under the looser bound.
    EXPECT_GT(sameWindow, converted - converted / 100);
    EXPECT_LT(worstSame, kDegreeTolerance);
    EXPECT_LT(worstOther, 3e-7);  // 3 cm, the largest jump of the table's interpolation
    EXPECT_LT(worstHeight, kMetreTolerance);
    std::printf(
        "round trip with heights: %d points, %d with both lookups in one window: worst %.3g "
        "deg; others worst %.3g deg; h worst %.3g m\n",
        converted, sameWindow, worstSame, worstOther, worstHeight);
}

// Checks the choice of method in ConvertWith and ConvertInverseWith. The Cuzk results are compared
// exactly with a direct call, since the same calculation on the same input should give equal
// values.
TEST(ConvertWithHeight, BelongsToTheCuzkMethod) {
    const double lat = DegreesToRadians(50.0875), lon = DegreesToRadians(14.4213);
    PointConversion cuzk, direct;
    EXPECT_EQ(ConvertWith(ConversionMethod::Cuzk, cuzk, lat, lon, 240.0), MethodOutcome::Converted);
    ConvertPointCuzk(direct, lat, lon, 240.0);
    EXPECT_EQ(cuzk.HeightBpv, direct.HeightBpv);
    EXPECT_EQ(cuzk.KrovakX, direct.KrovakX);
    // The published method has no heights: no H is made up for it.
    PointConversion published;
    // The outcome is not checked here, just the height: NaN marks it as absent, where 0.0 could be
    // read as a real height.
    ConvertWith(ConversionMethod::Published, published, lat, lon, 240.0);
    EXPECT_TRUE(std::isnan(published.HeightBpv));
    InverseConversion back;
    // Feeds the forward result back through the selector, so the 240 m put in above must come out
    // as HeightEtrs.
    EXPECT_EQ(ConvertInverseWith(ConversionMethod::Cuzk, back, direct.KrovakX, direct.KrovakY,
                                 direct.HeightBpv),
              MethodOutcome::Converted);
    EXPECT_NEAR(back.HeightEtrs, 240.0, kMetreTolerance);
    InverseConversion publishedBack;
    ConvertInverseWith(ConversionMethod::Published, publishedBack, direct.KrovakX, direct.KrovakY,
                       195.0);
    EXPECT_TRUE(std::isnan(publishedBack.HeightEtrs));
}

}  // namespace
}  // namespace quelbex
