#include "transform/angle.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quelbex {
namespace {

struct SplitCase {
    double angle;
    double degrees, minutes, seconds;
};

// Degrees and minutes exact, seconds within 1e-9".
const SplitCase kSplitCases[] = {
    {50.465671925, 50, 27, 56.4189300000083},
    {14.3986261361111, 14, 23, 55.05408999996},
    {-14.5, -15, 30, 0},
    {-0.25, -1, 45, 0},
    {-50.465671925, -51, 32, 3.58106999999},
    {10.1, 10, 5, 59.9999999999987},  // a hair below 10 deg 6' in base 2
    {45, 45, 0, 0},
};

TEST(SplitDegrees, WorkedExamples) {
    for (const SplitCase& c : kSplitCases) {
        SCOPED_TRACE(c.angle);
        const DmsAngle dms = SplitDegrees(c.angle);
        EXPECT_EQ(dms.Degrees, c.degrees);
        EXPECT_EQ(dms.Minutes, c.minutes);
        EXPECT_NEAR(dms.Seconds, c.seconds, 1e-9);
    }
}

struct DmsCase {
    double degrees, minutes, seconds;
    double expected;
};

const DmsCase kDmsCases[] = {
    {50, 27, 56.41893, 50.465671925},
    {-15, 30, 0, -14.5},
    {-14, 30, 0, -13.5},  // minutes add up, whatever the sign of the degrees
    {10, 75, 0, 11.25},   // no range check
    {0, 0, 3600, 1},
};

TEST(DmsToDegrees, WorkedExamples) {
    for (const DmsCase& c : kDmsCases) {
        EXPECT_NEAR(static_cast<double>(DmsToDegrees(c.degrees, c.minutes, c.seconds)), c.expected,
                    1e-12);
    }
}

TEST(DmsToDegrees, UndoesSplitDegreesBetweenMinusAndPlus360) {
    for (double x = -360; x <= 360; x += 0.0137) {
        const DmsAngle dms = SplitDegrees(x);
        ASSERT_NEAR(static_cast<double>(DmsToDegrees(dms.Degrees, dms.Minutes, dms.Seconds)), x,
                    1e-12);
        ASSERT_GE(dms.Minutes, 0);
        ASSERT_LT(dms.Minutes, 60);
        ASSERT_GE(dms.Seconds, 0);
        ASSERT_LT(dms.Seconds, 60);
    }
}

TEST(RadianConversion, WorkedExamples) {
    EXPECT_DOUBLE_EQ(DegreesToRadians(180), 3.141592653589793);
    EXPECT_NEAR(DegreesToRadians(50.465671925), 0.880792134322515, 1e-15);
    EXPECT_NEAR(static_cast<double>(RadiansToDegrees(3.141592653589793)), 180, 1e-12);
}

TEST(RadianConversion, KeepsTheExtendedDigitsOnTheWayToDegrees) {
    // The double nearest pi is below pi: in extended precision 180/pi times it stays below 180,
    // which the result writer relies on to format without a second rounding.
    if (sizeof(long double) > sizeof(double)) {
        EXPECT_LT(RadiansToDegrees(3.141592653589793), 180.0L);
    }
}

}  // namespace
}  // namespace quelbex
