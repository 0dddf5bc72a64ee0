#include "transform/point_conversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "transform/angle.h"

namespace quelbex {
namespace {

constexpr double kMetreTolerance = 1e-3;
constexpr double kDegreeTolerance = 1e-9;

struct WorkedExample {
    double lat, lon;  // WGS84 degrees
    double wgsX, wgsY, wgsZ;
    double besselX, besselY, besselZ;
    double latBessel, lonBessel;  // degrees
    double krovakX, krovakY;
};

// Published worked examples; metres within 1 mm, degrees within 1e-9.
const WorkedExample kExamples[] = {
    {50.465671925, 14.3986261361111, 3940268.3975, 1011588.2631, 4895922.7520, 3939671.8858,
     1011517.1245, 4895448.3647, 50.4664986596, 14.3997449967, 1001120.1679, 738666.7818},
    {50, 15, 3967892.0166, 1063193.4615, 4862789.0377, 3967296.9781, 1063120.6325, 4862313.7298,
     50.0007525047, 15.0011670422, 1058147.3731, 703011.9671},
    {49, 17, 4009245.4707, 1225749.3499, 4790558.7475, 4008654.9877, 1225673.1399, 4790080.0746,
     49.0005672122, 17.0013635657, 1185332.8325, 571971.4572},
};

TEST(ConvertPoint, ReproducesEveryStageOfTheWorkedExamples) {
    for (const WorkedExample& e : kExamples) {
        SCOPED_TRACE(testing::Message() << e.lat << ", " << e.lon);
        PointConversion c;
        ConvertPoint(c, DegreesToRadians(e.lat), DegreesToRadians(e.lon));
        EXPECT_NEAR(c.WgsX, e.wgsX, kMetreTolerance);
        EXPECT_NEAR(c.WgsY, e.wgsY, kMetreTolerance);
        EXPECT_NEAR(c.WgsZ, e.wgsZ, kMetreTolerance);
        EXPECT_NEAR(c.BesselX, e.besselX, kMetreTolerance);
        EXPECT_NEAR(c.BesselY, e.besselY, kMetreTolerance);
        EXPECT_NEAR(c.BesselZ, e.besselZ, kMetreTolerance);
        EXPECT_NEAR(static_cast<double>(RadiansToDegrees(c.LatBessel)), e.latBessel,
                    kDegreeTolerance);
        EXPECT_NEAR(static_cast<double>(RadiansToDegrees(c.LonBessel)), e.lonBessel,
                    kDegreeTolerance);
        EXPECT_NEAR(c.KrovakX, e.krovakX, kMetreTolerance);
        EXPECT_NEAR(c.KrovakY, e.krovakY, kMetreTolerance);
    }
}

TEST(ConvertPoint, LeavesTheCallersInputFieldsAlone) {
    PointConversion c;
    c.LatWgs = 50.5;
    c.LonWgs = 14.5;
    ConvertPoint(c, DegreesToRadians(49), DegreesToRadians(17));
    EXPECT_EQ(c.LatWgs, 50.5);
    EXPECT_EQ(c.LonWgs, 14.5);
}

TEST(ConvertPoint, SecondPointOverwritesAllTenComputedFields) {
    PointConversion first;
    ConvertPoint(first, DegreesToRadians(50), DegreesToRadians(15));
    PointConversion reused = first;
    ConvertPoint(reused, DegreesToRadians(49), DegreesToRadians(17));
    PointConversion fresh;
    ConvertPoint(fresh, DegreesToRadians(49), DegreesToRadians(17));
    const double PointConversion::*fields[] = {
        &PointConversion::BesselX,   &PointConversion::BesselY,   &PointConversion::BesselZ,
        &PointConversion::WgsX,      &PointConversion::WgsY,      &PointConversion::WgsZ,
        &PointConversion::LatBessel, &PointConversion::LonBessel, &PointConversion::KrovakX,
        &PointConversion::KrovakY};
    for (auto field : fields) {
        EXPECT_EQ(reused.*field, fresh.*field);
        EXPECT_NE(reused.*field, first.*field);
    }
}

TEST(ConvertPoint, CzechTerritoryGivesPositiveCoordinatesInTheirKnownRange) {
    // Corners of a box around the country, and the Bessel shift of 1.5" to 6.5" on both angles.
    for (double lat = 48.6; lat <= 51.0; lat += 0.3) {
        for (double lon = 12.2; lon <= 18.8; lon += 0.6) {
            PointConversion c;
            ConvertPoint(c, DegreesToRadians(lat), DegreesToRadians(lon));
            EXPECT_GT(c.KrovakX, 900000);
            EXPECT_LT(c.KrovakX, 1250000);
            EXPECT_GT(c.KrovakY, 400000);
            EXPECT_LT(c.KrovakY, 950000);
            EXPECT_LT(c.KrovakY, c.KrovakX);
            const double dLat = (RadiansToDegrees(c.LatBessel) - lat) * 3600;
            const double dLon = (RadiansToDegrees(c.LonBessel) - lon) * 3600;
            EXPECT_GT(dLat, 1.5);
            EXPECT_LT(dLat, 6.5);
            EXPECT_GT(dLon, 1.5);
            EXPECT_LT(dLon, 6.5);
        }
    }
}

TEST(ConvertPoint, FarAwayPointsStayFinite) {
    PointConversion pole;
    ConvertPoint(pole, DegreesToRadians(90), DegreesToRadians(0));
    EXPECT_NEAR(static_cast<double>(RadiansToDegrees(pole.LatBessel)), 89.9944, 1e-4);
    EXPECT_TRUE(std::isfinite(pole.KrovakX));
    EXPECT_TRUE(std::isfinite(pole.KrovakY));

    PointConversion origin;
    ConvertPoint(origin, 0, 0);
    EXPECT_NEAR(origin.KrovakX, 6691204, 1);
    EXPECT_NEAR(origin.KrovakY, 3511596, 1);
}

TEST(ConvertPoint, NeverTrapsOnAnyInput) {
    const double inf = INFINITY;
    const double values[] = {NAN, inf, -inf, 1e300, -1e300, 0x1p53, -90, 90, 180, -180};
    for (double lat : values) {
        for (double lon : values) {
            PointConversion c;
            ConvertPoint(c, DegreesToRadians(lat), DegreesToRadians(lon));
        }
    }
    SUCCEED();
}

}  // namespace
}  // namespace quelbex

namespace quelbex {
namespace {

// Bit for bit, except that any NaN equals any NaN: its sign and payload depend on operand order,
// which the compiler may choose differently.
bool SameBits(const PointConversion& a, const PointConversion& b) {
    const double PointConversion::*fields[] = {
        &PointConversion::BesselX,   &PointConversion::BesselY,   &PointConversion::BesselZ,
        &PointConversion::WgsX,      &PointConversion::WgsY,      &PointConversion::WgsZ,
        &PointConversion::LatBessel, &PointConversion::LonBessel, &PointConversion::KrovakX,
        &PointConversion::KrovakY,   &PointConversion::LonWgs,    &PointConversion::LatWgs};
    for (auto field : fields) {
        const double x = a.*field;
        const double y = b.*field;
        if (!(std::isnan(x) && std::isnan(y)) && std::memcmp(&x, &y, sizeof x) != 0) {
            return false;
        }
    }
    return true;
}

TEST(ConvertPointPair, IsBitIdenticalToTwoSingleConversions) {
    const double lats[] = {48.55, 49.0, 50.465671925, 51.05, 90, 0, -45.5, NAN};
    const double lons[] = {12.1, 14.3986261361111, 17, 18.85, 0, -120, 179.9, INFINITY};
    for (double lat1 : lats) {
        for (double lon1 : lons) {
            const double lat2 = lat1 + 0.123, lon2 = lon1 - 0.321;
            PointConversion single1, single2, pair1, pair2;
            ConvertPoint(single1, DegreesToRadians(lat1), DegreesToRadians(lon1));
            ConvertPoint(single2, DegreesToRadians(lat2), DegreesToRadians(lon2));
            ConvertPointPair(pair1, DegreesToRadians(lat1), DegreesToRadians(lon1), pair2,
                             DegreesToRadians(lat2), DegreesToRadians(lon2));
            EXPECT_TRUE(SameBits(single1, pair1)) << lat1 << ", " << lon1;
            EXPECT_TRUE(SameBits(single2, pair2)) << lat2 << ", " << lon2;
        }
    }
}

}  // namespace
}  // namespace quelbex
