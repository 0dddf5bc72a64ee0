/*
 * Runs IsWgsCoordinate over a table of latitude and longitude pairs in degrees and compares its
 * verdicts with the expected ones.
 */
#include "transform/coordinate_check.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace quelbex {
namespace {

struct CoordinateCase {
    double latitude, longitude;
    bool valid;
};

TEST(IsWgsCoordinate, TakesBothRangesWithTheirEndsAndNothingElse) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A refused row pairs its bad value with a valid 0, so that value alone causes the refusal:
    // 90.000001 fails where 90 passes.
    const CoordinateCase cases[] = {
        {50.1, 14.5, true},    {90, 180, true},   {-90, -180, true},      {-0.0, 0.0, true},
        {90.000001, 0, false}, {-90.5, 0, false}, {0, 180.000001, false}, {0, -181, false},
        {nan, 0, false},       {0, nan, false},   {inf, 0, false},        {0, -inf, false},
    };
    for (const CoordinateCase& c : cases) {
        EXPECT_EQ(IsWgsCoordinate(c.latitude, c.longitude), c.valid)
            << c.latitude << ", " << c.longitude;
    }
}

}  // namespace
}  // namespace quelbex
