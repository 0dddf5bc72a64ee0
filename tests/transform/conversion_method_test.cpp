/*
 * Checks that choosing a conversion method by enum value changes nothing: the dispatching calls
 * must return the same records, bit for bit, as calling each method's own functions directly, and
 * the batch calls the same as single ones. A small set of places drives the first three tests,
 * some inside the ČÚZK table and some outside it, so that both outcomes occur. Angles go in as
 * radians, and the plane coordinates for the way back come from a forward conversion by the
 * published method. The last test compares the two methods with each other over a grid and bounds
 * their distance.
 */
#include "transform/conversion_method.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <optional>

#include "transform/angle.h"

namespace quelbex {
namespace {

// Whole records compared bit by bit: NaN fields included, and no tolerance hiding a different
// path.
template <class Record>
bool SameBits(const Record& a, const Record& b) {
    // Stricter than == on the fields: 0.0 and -0.0 differ here, and NaNs match only with the same
    // bits. Padding bytes count too, so a Record type must not have any that vary.
    return std::memcmp(&a, &b, sizeof(Record)) == 0;
}

struct Place {
    const char* Name;
    double Lat, Lon;  // degrees
    // Decides the outcome expected of the ČÚZK method only; the published one must convert every
    // place.
    bool InTable;
};

// Inside the table, and Wien and Dresden outside it (the table ends at the border).
constexpr Place kPlaces[] = {
    {"default point", 50.465671925, 14.3986261361111, true},
    {"Praha", 50.0755, 14.4378, true},
    {"Ostrava", 49.8209, 18.2625, true},
    {"Wien", 48.2082, 16.3738, false},
    {"Dresden", 51.0504, 13.7373, false},
};

TEST(ConvertWith, EachMethodIsItsOwnChainUnchanged) {
    for (const Place& p : kPlaces) {
        SCOPED_TRACE(p.Name);
        const double lat = DegreesToRadians(p.Lat), lon = DegreesToRadians(p.Lon);
        PointConversion published, publishedDirect;
        EXPECT_EQ(ConvertWith(ConversionMethod::Published, published, lat, lon),
                  MethodOutcome::Converted);
        ConvertPoint(publishedDirect, lat, lon);
        EXPECT_TRUE(SameBits(published, publishedDirect));

        PointConversion cuzk, cuzkDirect;
        EXPECT_EQ(ConvertWith(ConversionMethod::Cuzk, cuzk, lat, lon),
                  p.InTable ? MethodOutcome::Converted : MethodOutcome::OutsideTable);
        ConvertPointCuzk(cuzkDirect, lat, lon);
        // Compared for refused places as well, so the record left behind by an OutsideTable result
        // must match too.
        EXPECT_TRUE(SameBits(cuzk, cuzkDirect));
        EXPECT_EQ(std::isnan(cuzk.KrovakX), !p.InTable);
    }
}

// kLaneCount places at a time, each in each lane, by each method, both ways, with a height in
// some lanes and none in others.
TEST(ConvertBatchWith, GivesWhatSingleCallsGive) {
    const std::size_t n = std::size(kPlaces);
    for (const ConversionMethod method : {ConversionMethod::Published, ConversionMethod::Cuzk}) {
        for (std::size_t i = 0; i < n; ++i) {
            SCOPED_TRACE(::testing::Message() << static_cast<int>(method) << " from " << i);
            PointConversion batch[kLaneCount], alone[kLaneCount];
            PointConversion* records[kLaneCount];
            InverseConversion back[kLaneCount], backAlone[kLaneCount];
            InverseConversion* backRecords[kLaneCount];
            double lats[kLaneCount], lons[kLaneCount], xs[kLaneCount], ys[kLaneCount];
            std::optional<double> heights[kLaneCount];
            BatchOutcome expected, expectedBack;
            for (int k = 0; k < kLaneCount; ++k) {
                records[k] = &batch[k];
                backRecords[k] = &back[k];
                // The stride of 3 shares no factor with the five places, so neighbouring lanes
                // differ: from i = 0 the lanes take places 0, 3, 1, 4, 2 and then repeat. Over all
                // i, each lane sees each place.
                const Place& p = kPlaces[(i + k * 3) % n];
                lats[k] = DegreesToRadians(p.Lat);
                lons[k] = DegreesToRadians(p.Lon);
                // With i = 0, lanes 0 and 3 stay without a height while lane 1 gets 260. The
                // pattern shifts with i, so a lane is tried both ways.
                if ((i + k) % 3 != 0) {
                    heights[k] = 250.0 + 10 * k;
                }
                expected[k] = ConvertWith(method, alone[k], lats[k], lons[k], heights[k]);
                PointConversion image;
                // The published method supplies the plane point even when the ČÚZK one is under
                // test, because the latter gives NaN outside its table and the way back would have
                // no real point to refuse.
                ConvertPoint(image, lats[k], lons[k]);
                xs[k] = image.KrovakX;
                ys[k] = image.KrovakY;
                expectedBack[k] =
                    ConvertInverseWith(method, backAlone[k], xs[k], ys[k], heights[k]);
            }
            EXPECT_EQ(ConvertBatchWith(method, records, lats, lons, heights), expected);
            EXPECT_EQ(ConvertInverseBatchWith(method, backRecords, xs, ys, heights), expectedBack);
            for (int k = 0; k < kLaneCount; ++k) {
                EXPECT_TRUE(SameBits(batch[k], alone[k]));
                EXPECT_TRUE(SameBits(back[k], backAlone[k]));
            }
        }
    }
}

TEST(ConvertInverseWith, EachMethodIsItsOwnWayBack) {
    // The published method's images of the places: the ČÚZK way back refuses those outside.
    for (const Place& p : kPlaces) {
        SCOPED_TRACE(p.Name);
        PointConversion forward;
        ConvertPoint(forward, DegreesToRadians(p.Lat), DegreesToRadians(p.Lon));
        InverseConversion published, publishedDirect;
        EXPECT_EQ(ConvertInverseWith(ConversionMethod::Published, published, forward.KrovakX,
                                     forward.KrovakY),
                  MethodOutcome::Converted);
        ConvertInverse(publishedDirect, forward.KrovakX, forward.KrovakY);
        EXPECT_TRUE(SameBits(published, publishedDirect));

        InverseConversion cuzk, cuzkDirect;
        EXPECT_EQ(
            ConvertInverseWith(ConversionMethod::Cuzk, cuzk, forward.KrovakX, forward.KrovakY),
            p.InTable ? MethodOutcome::Converted : MethodOutcome::OutsideTable);
        ConvertInverseCuzk(cuzkDirect, forward.KrovakX, forward.KrovakY);
        EXPECT_TRUE(SameBits(cuzk, cuzkDirect));
        EXPECT_EQ(std::isnan(cuzk.LatWgs), !p.InTable);
    }
}

// The published parameters claim a metre; over the table, on a 0.01 degree grid, the same input
// numbers through the two methods land this far apart in S-JTSK (the figures of docs/methods.md).
TEST(ConversionMethods, PublishedStaysWithinItsMetreOfTheCuzkMethod) {
    int points = 0;
    double sum = 0, worst = 0;
    // The rectangle has about 180,000 nodes and reaches beyond the table, so nodes the ČÚZK method
    // refuses are skipped and enter neither the mean nor the maximum.
    for (double lat = 48.5; lat <= 51.1; lat += 0.01) {
        for (double lon = 12.0; lon <= 18.9; lon += 0.01) {
            PointConversion cuzk, published;
            const double la = DegreesToRadians(lat), lo = DegreesToRadians(lon);
            if (ConvertWith(ConversionMethod::Cuzk, cuzk, la, lo) != MethodOutcome::Converted) {
                continue;
            }
            ConvertWith(ConversionMethod::Published, published, la, lo);
            const double apart =
                std::hypot(cuzk.KrovakX - published.KrovakX, cuzk.KrovakY - published.KrovakY);
            sum += apart;
            worst = std::max(worst, apart);
            ++points;
        }
    }
    // Without this, a grid refused throughout would leave worst at 0 and pass the next check.
    EXPECT_GT(points, 100000);
    EXPECT_LT(worst, 1.0);
    std::printf("published against ČÚZK: %d points, mean %.3f m, worst %.3f m\n", points,
                sum / points, worst);
}

}  // namespace
}  // namespace quelbex
