/*
 * Runs ConvertPoint and ConvertPointBatch on angles in radians and checks the fields of
 * PointConversion that they fill. Single conversions are held against a table of worked examples,
 * a range over the country and a reused record, then tried with extreme and non-finite angles. The
 * checks that walk kResultFields go through a pointer to member, so they follow that list when it
 * changes. The batch test takes the single conversion as its reference: it shows that the two
 * agree, not that they are accurate.
 */
#include "transform/point_conversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include <string>
#include <utility>
#include <vector>

#include "tests/transform/example_table.h"
#include "transform/angle.h"
#include "transform/result_fields.h"

namespace quelbex {
namespace {

// Tolerances of data/point_conversion.tsv, as its comment lines give them.
double Tolerance(ResultUnit unit) {
    // The 1e-9 applies to angles after Shown has turned them into degrees, where it is about 0.1
    // mm on the ground.
    return unit == ResultUnit::Metre ? 1e-3 : 1e-9;
}

// Degrees for the angles, as the table has them.
double Shown(const PointConversion& c, const ResultField& field) {
    const double value = c.*field.Member;
    return field.Unit == ResultUnit::Radian ? static_cast<double>(RadiansToDegrees(value)) : value;
}

TEST(ConvertPoint, ReproducesEveryStageOfTheWorkedExamples) {
    const testing::ExampleTable table("point_conversion.tsv");
    // Values are looked up by column name, so the table needs lat, lon and a column named exactly
    // as each entry of kResultFields.
    for (const auto& e : table.Rows()) {
        SCOPED_TRACE(::testing::Message() << e.at("lat") << ", " << e.at("lon"));
        PointConversion c;
        ConvertPoint(c, DegreesToRadians(e.at("lat")), DegreesToRadians(e.at("lon")));
        for (const ResultField& field : kResultFields) {
            EXPECT_NEAR(Shown(c, field), e.at(std::string(field.Name)), Tolerance(field.Unit))
                << field.Name;
        }
    }
}

TEST(ConvertPoint, LeavesTheCallersInputFieldsAlone) {
    PointConversion c;
    // Different from the 49 and 17 passed below, so a conversion that stored its arguments here
    // would be caught.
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
    for (const ResultField& field : kResultFields) {
        // The copy starts out full of the first point's values, so a field left unwritten would
        // differ from the fresh record. The inequality keeps this check meaningful: a field equal
        // for both points could stay stale unnoticed.
        EXPECT_EQ(reused.*field.Member, fresh.*field.Member) << field.Name;
        EXPECT_NE(reused.*field.Member, first.*field.Member) << field.Name;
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
            // Y below X over the whole area is what lets an unlabelled pair be put in order by
            // size.
            EXPECT_LT(c.KrovakY, c.KrovakX);
            // Degrees times 3600 are arc seconds. The subtraction comes before the cast, so any
            // extra precision of RadiansToDegrees is kept in the small difference.
            const double dLat = static_cast<double>(RadiansToDegrees(c.LatBessel) - lat) * 3600;
            const double dLon = static_cast<double>(RadiansToDegrees(c.LonBessel) - lon) * 3600;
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
    // The shift here is 0.0056 deg, about 20", far more than the 1.5" to 6.5" inside the country.
    EXPECT_NEAR(static_cast<double>(RadiansToDegrees(pole.LatBessel)), 89.9944, 1e-4);
    EXPECT_TRUE(std::isfinite(pole.KrovakX));
    EXPECT_TRUE(std::isfinite(pole.KrovakY));

    PointConversion origin;
    ConvertPoint(origin, 0, 0);
    EXPECT_NEAR(origin.KrovakX, 6691204, 1);
    EXPECT_NEAR(origin.KrovakY, 3511596, 1);
}

TEST(ConvertPoint, FiniteAnglesGiveFiniteValuesOverTheWholeGlobe) {
    std::vector<double> angles = {1e300, -1e300, 0x1p53, -0x1p53};
    for (int degrees = -180; degrees <= 180; ++degrees) {
        angles.push_back(degrees);
    }
    for (double lat : angles) {
        for (double lon : angles) {
            // Latitudes between 90 and 360 in size are skipped, while the four huge values pass
            // through the second half of the condition. That leaves 185 latitudes against all 365
            // longitudes.
            if (std::fabs(lat) <= 90 || std::fabs(lat) > 360) {
                PointConversion c;
                ConvertPoint(c, DegreesToRadians(lat), DegreesToRadians(lon));
                for (const ResultField& field : kResultFields) {
                    ASSERT_TRUE(std::isfinite(c.*field.Member))
                        << field.Name << " at " << lat << ", " << lon;
                }
            }
        }
    }
}

TEST(ConvertPoint, NonFiniteAnglesGiveNaNWhereverTheyEnter) {
    const double nonFinite[] = {NAN, INFINITY, -INFINITY};
    for (double bad : nonFinite) {
        PointConversion c;
        ConvertPoint(c, bad, DegreesToRadians(15));
        for (const ResultField& field : kResultFields) {
            EXPECT_TRUE(std::isnan(c.*field.Member)) << field.Name << " for latitude " << bad;
        }
        // The record still holds the NaNs of the call above, so a finite WgsZ also shows that it
        // was written again.
        ConvertPoint(c, DegreesToRadians(50), bad);
        for (const ResultField& field : kResultFields) {
            // WgsZ depends on the latitude alone
            EXPECT_EQ(std::isnan(c.*field.Member), field.Name != "WgsZ")
                << field.Name << " for longitude " << bad;
        }
    }
}

}  // namespace
}  // namespace quelbex

namespace quelbex {
namespace {

// Bit for bit, except that any NaN equals any NaN: its sign and payload depend on operand order,
// which the compiler may choose differently.
bool SameBits(const PointConversion& a, const PointConversion& b) {
    std::vector<double PointConversion::*> fields = {&PointConversion::LonWgs,
                                                     &PointConversion::LatWgs};
    for (const ResultField& field : kResultFields) {
        fields.push_back(field.Member);
    }
    for (auto field : fields) {
        const double x = a.*field;
        const double y = b.*field;
        // Comparing the bytes also tells 0.0 from -0.0, which == would take as equal.
        if (!(std::isnan(x) && std::isnan(y)) && std::memcmp(&x, &y, sizeof x) != 0) {
            return false;
        }
    }
    return true;
}

// Over a grid of the country and beyond (and the odd points above), each lane gives the bits of
// its own single conversion, whichever lane a point takes.
TEST(ConvertPointBatch, IsBitIdenticalToSingleConversions) {
    std::vector<std::pair<double, double>> points;  // degrees
    for (double lat = 47.0; lat <= 52.0; lat += 0.05) {
        for (double lon = 11.0; lon <= 20.0; lon += 0.07) {
            points.emplace_back(lat, lon);
        }
    }
    // NaN and infinity run in lanes beside ordinary points, so a lane that disturbed its
    // neighbours would show.
    for (const auto& [lat, lon] :
         {std::pair{90.0, 0.0}, {0.0, -120.0}, {-45.5, 179.9}, {NAN, 14.0}, {50.0, INFINITY}}) {
        points.emplace_back(lat, lon);
    }
    std::size_t compared = 0;
    // Windows that overlap, so that each point runs in more than one lane.
    for (std::size_t i = 0; i < points.size(); i += 3) {
        PointConversion batch[kLaneCount], single[kLaneCount];
        PointConversion* records[kLaneCount];
        double lats[kLaneCount], lons[kLaneCount];
        for (int k = 0; k < kLaneCount; ++k) {
            records[k] = &batch[k];
            // The index wraps round, so the last windows are filled up from the start of the list.
            const auto& [lat, lon] = points[(i + k) % points.size()];
            lats[k] = DegreesToRadians(lat);
            lons[k] = DegreesToRadians(lon);
            ConvertPoint(single[k], lats[k], lons[k]);
        }
        ConvertPointBatch(records, lats, lons);
        for (int k = 0; k < kLaneCount; ++k) {
            EXPECT_TRUE(SameBits(single[k], batch[k])) << lats[k] << ", " << lons[k];
            ++compared;
        }
    }
    // Guards against loops that ran too little: about 13 000 points, every third starting a
    // window, give some 4300 windows of kLaneCount comparisons.
    EXPECT_GT(compared, 8 * 2000u);
}

}  // namespace
}  // namespace quelbex
