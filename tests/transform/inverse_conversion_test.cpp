#include "transform/inverse_conversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <tuple>
#include <utility>
#include <vector>

#include "transform/angle.h"
#include "transform/point_conversion.h"
#include "transform/result_fields.h"

namespace quelbex {
namespace {

double Degrees(double radians) {
    return static_cast<double>(RadiansToDegrees(radians));
}

// The forward conversion's worked examples read backwards: from the planar pair, every other
// value of the table must come back. Metres within 1 mm, degrees within 1e-9 (the table's
// rounding of X and Y to 0.1 mm moves the WGS84 angles by about 1e-9 deg).
struct WorkedExample {
    double krovakX, krovakY;
    double latBessel, lonBessel;  // degrees
    double besselX, besselY, besselZ;
    double wgsX, wgsY, wgsZ;
    double latWgs, lonWgs;  // degrees
};

const WorkedExample kExamples[] = {
    {1001120.1679, 738666.7818, 50.4664986596, 14.3997449967, 3939671.8858, 1011517.1245,
     4895448.3647, 3940268.3975, 1011588.2631, 4895922.7520, 50.465671925, 14.3986261361111},
    {1058147.3731, 703011.9671, 50.0007525047, 15.0011670422, 3967296.9781, 1063120.6325,
     4862313.7298, 3967892.0166, 1063193.4615, 4862789.0377, 50, 15},
    {1185332.8325, 571971.4572, 49.0005672122, 17.0013635657, 4008654.9877, 1225673.1399,
     4790080.0746, 4009245.4707, 1225749.3499, 4790558.7475, 49, 17},
};

TEST(ConvertInverse, ReproducesEveryValueOfTheWorkedExamples) {
    for (const WorkedExample& e : kExamples) {
        SCOPED_TRACE(testing::Message() << e.krovakX << ", " << e.krovakY);
        InverseConversion c;
        ConvertInverse(c, e.krovakX, e.krovakY);
        EXPECT_EQ(c.KrovakX, e.krovakX);
        EXPECT_EQ(c.KrovakY, e.krovakY);
        EXPECT_NEAR(Degrees(c.LatBessel), e.latBessel, 1e-9);
        EXPECT_NEAR(Degrees(c.LonBessel), e.lonBessel, 1e-9);
        EXPECT_NEAR(c.BesselX, e.besselX, 1e-3);
        EXPECT_NEAR(c.BesselY, e.besselY, 1e-3);
        EXPECT_NEAR(c.BesselZ, e.besselZ, 1e-3);
        EXPECT_NEAR(c.WgsX, e.wgsX, 1e-3);
        EXPECT_NEAR(c.WgsY, e.wgsY, 1e-3);
        EXPECT_NEAR(c.WgsZ, e.wgsZ, 1e-3);
        EXPECT_NEAR(Degrees(c.LatWgs), e.latWgs, 1e-9);
        EXPECT_NEAR(Degrees(c.LonWgs), e.lonWgs, 1e-9);
    }
}

// The window's default point, with X and Y as the forward conversion prints them (shortest
// round-trip text): the way back must land on the typed degrees within 1e-10.
TEST(ConvertInverse, ReturnsTheWindowsDefaultPoint) {
    InverseConversion c;
    ConvertInverse(c, 1001120.1679404435, 738666.7817861433);
    EXPECT_NEAR(Degrees(c.LatWgs), 50.465671925, 1e-10);
    EXPECT_NEAR(Degrees(c.LonWgs), 14.3986261361111, 1e-10);
}

// The record holds one consistent chain: its geocentric values are those of the forward
// conversion of the point found, and that conversion gives the typed pair back.
TEST(ConvertInverse, RecordIsTheForwardChainOfThePointFound) {
    InverseConversion inverse;
    ConvertInverse(inverse, 1185332.8325, 571971.4572);
    PointConversion forward;
    ConvertPoint(forward, inverse.LatWgs, inverse.LonWgs);
    EXPECT_EQ(inverse.WgsX, forward.WgsX);
    EXPECT_EQ(inverse.WgsY, forward.WgsY);
    EXPECT_EQ(inverse.WgsZ, forward.WgsZ);
    EXPECT_EQ(inverse.BesselX, forward.BesselX);
    EXPECT_EQ(inverse.BesselY, forward.BesselY);
    EXPECT_EQ(inverse.BesselZ, forward.BesselZ);
    EXPECT_NEAR(forward.LatBessel, inverse.LatBessel, 1e-13);
    EXPECT_NEAR(forward.LonBessel, inverse.LonBessel, 1e-13);
    EXPECT_NEAR(forward.KrovakX, 1185332.8325, 1e-6);
    EXPECT_NEAR(forward.KrovakY, 571971.4572, 1e-6);
}

// Forward then back over the Czech Republic and Slovakia (the box 47.70..51.10 N,
// 12.05..22.60 E) in steps of 0.05 deg.
TEST(ConvertInverse, UndoesTheForwardConversionWithin1e10DegreeOverTheArea) {
    double worst = 0;
    int points = 0;
    for (int i = 0; i <= 68; ++i) {
        for (int j = 0; j <= 211; ++j) {
            const double lat = 47.70 + i * 0.05;
            const double lon = 12.05 + j * 0.05;
            PointConversion forward;
            ConvertPoint(forward, DegreesToRadians(lat), DegreesToRadians(lon));
            InverseConversion inverse;
            ConvertInverse(inverse, forward.KrovakX, forward.KrovakY);
            const double dLat = std::abs(Degrees(inverse.LatWgs) - lat);
            const double dLon = std::abs(Degrees(inverse.LonWgs) - lon);
            ASSERT_LT(dLat, 1e-10) << lat << ", " << lon;
            ASSERT_LT(dLon, 1e-10) << lat << ", " << lon;
            worst = std::max({worst, dLat, dLon});
            ++points;
        }
    }
    RecordProperty("worst_round_trip_deg", std::to_string(worst));
    std::printf("worst round trip over %d points: %.3g deg\n", points, worst);
}

TEST(ConvertInverse, PairsWithoutAPointGiveNaNInEveryComputedField) {
    const double pairs[][2] = {{0, 0}, {NAN, 738666.0}, {1e6, INFINITY}, {-INFINITY, 1e6}};
    for (const auto& pair : pairs) {
        InverseConversion c;
        ConvertInverse(c, pair[0], pair[1]);
        for (const InverseResultField& field : kInverseResultFields) {
            if (field.Name != "KrovakX" && field.Name != "KrovakY") {
                EXPECT_TRUE(std::isnan(c.*field.Member))
                    << field.Name << " of " << pair[0] << ", " << pair[1];
            }
        }
    }
}

TEST(ConvertInverse, NeverTrapsOnAnyInput) {
    const double values[] = {0, -0.0, NAN, INFINITY, -INFINITY, 1e300, -1e300, 1e-300, 6e6, -6e6};
    for (double x : values) {
        for (double y : values) {
            InverseConversion c;
            ConvertInverse(c, x, y);
        }
    }
    SUCCEED();
}

// Bit for bit, except that any NaN equals any NaN.
bool SameBits(const InverseConversion& a, const InverseConversion& b) {
    for (const InverseResultField& field : kInverseResultFields) {
        const double x = a.*field.Member;
        const double y = b.*field.Member;
        if (!(std::isnan(x) && std::isnan(y)) && std::memcmp(&x, &y, sizeof x) != 0) {
            return false;
        }
    }
    return true;
}

// Lanes where some converge at once, some later and some never, each lane in each place.
TEST(ConvertInverseBatch, IsBitIdenticalToSingleConversions) {
    const double xs[] = {935000, 1001120.1679404435, 1185332.8325, 1353000, 6691204, 0, NAN};
    const double ys[] = {430000,  738666.7817861433, 571971.4572, 163000,
                         3511596, -48291.5771,       INFINITY};
    std::vector<std::pair<double, double>> pairs;
    for (double x : xs) {
        for (double y : ys) {
            pairs.emplace_back(x, y);
        }
    }
    for (double x = 940000; x <= 1240000; x += 9000) {
        for (double y = 430000; y <= 900000; y += 13000) {
            pairs.emplace_back(x, y);
        }
    }
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        InverseConversion batch[kLaneCount], single[kLaneCount];
        InverseConversion* records[kLaneCount];
        double x[kLaneCount], y[kLaneCount];
        for (int k = 0; k < kLaneCount; ++k) {
            records[k] = &batch[k];
            std::tie(x[k], y[k]) = pairs[(i + k * 7) % pairs.size()];
            ConvertInverse(single[k], x[k], y[k]);
        }
        ConvertInverseBatch(records, x, y);
        for (int k = 0; k < kLaneCount; ++k) {
            EXPECT_TRUE(SameBits(single[k], batch[k])) << x[k] << ", " << y[k];
        }
    }
}

}  // namespace
}  // namespace quelbex
