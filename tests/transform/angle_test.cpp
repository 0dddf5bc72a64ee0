#include "transform/angle.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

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
    const Extended difference = RadiansToDegrees(3.141592653589793) - Extended(180.0);
    EXPECT_FALSE(difference.IsZero());
    EXPECT_TRUE(difference.SignBit());
}

// What an x86 compiler computes with its 80-bit long double, where the host has it.
TEST(AngleArithmetic, IsTheExtendedFormatsBitForBit) {
    if (std::numeric_limits<long double>::digits != 64) {
        GTEST_SKIP() << "the host's long double is not the 80-bit format";
    }
    constexpr long double kRadiansPerDegree = 0.017453292519943295769236907684886127L;
    constexpr long double kDegreesPerRadian = 57.295779513082320876798154814105170L;
    constexpr long double kDegreesPerSecond = 1.0L / 3600.0L;
    constexpr long double kDegreesPerMinute = 1.0L / 60.0L;
    // Equal as the nearest double and the exact remainder after it, which fits a double.
    const auto sameBits = [](const Extended& ours, long double host) {
        return static_cast<double>(ours) == static_cast<double>(host) &&
               (ours - Extended(static_cast<double>(host))).ToDouble() ==
                   static_cast<double>(host - static_cast<double>(host));
    };
    std::mt19937_64 random(3);
    std::uniform_real_distribution<double> degrees(-400, 400);
    std::uniform_real_distribution<double> sixty(0, 60);
    for (int i = 0; i < 20000; ++i) {
        const double angle = degrees(random);
        const double radians = angle / 57.3;
        const double minutes = std::floor(sixty(random));
        const double seconds = sixty(random);
        ASSERT_EQ(std::bit_cast<std::uint64_t>(DegreesToRadians(angle)),
                  std::bit_cast<std::uint64_t>(static_cast<double>(angle * kRadiansPerDegree)));
        ASSERT_TRUE(sameBits(RadiansToDegrees(radians), radians * kDegreesPerRadian));
        const long double t = static_cast<long double>(minutes) * 60 + seconds;
        ASSERT_TRUE(sameBits(DmsToDegrees(std::floor(angle), minutes, seconds),
                             t * kDegreesPerSecond + std::floor(angle)));
        const DmsAngle dms = SplitDegrees(angle);
        const double fraction = angle - dms.Degrees;
        ASSERT_EQ(dms.Seconds,
                  static_cast<double>((fraction - dms.Minutes * kDegreesPerMinute) * 3600));
    }
}

constexpr Extended kRadiansPerDegree = Extended::FromParts(false, 0x8efa351294e9c8ae, -69);
constexpr Extended kDegreesPerRadian = Extended::FromParts(false, 0xe52ee0d31e0fbdc3, -58);

bool SameExtended(const Extended& a, const Extended& b) {
    const bool finite = !(a.IsNaN() || a.IsInfinite() || a.IsZero());
    return a.IsNaN() == b.IsNaN() && a.IsInfinite() == b.IsInfinite() && a.IsZero() == b.IsZero() &&
           a.SignBit() == b.SignBit() &&
           (!finite || (a.Significand() == b.Significand() && a.Exponent() == b.Exponent()));
}

// Doubles in [1, 2) whose exact product with `constant` lies exactly halfway between two 64-bit
// significands, so that only the tie rule decides the extended product: solutions m of
// m * 2^11 * constant = 2^63 (mod 2^(64 - moved)), where `moved` says whether the product's top
// bit is bit 126. There are only a few.
std::vector<double> TiesOfTheExtendedProduct(const Extended& constant) {
    using U128 = unsigned __int128;
    const std::uint64_t c = constant.Significand();
    const int zeros = std::countr_zero(c);
    const std::uint64_t odd = c >> zeros;
    std::uint64_t inverse = odd;  // Newton's iteration for the inverse modulo 2^64
    for (int i = 0; i < 6; ++i) {
        inverse *= 2 - odd * inverse;
    }
    std::vector<double> ties;
    for (int moved = 0; moved <= 1; ++moved) {
        const int bits = 53 - moved - zeros;  // m * odd = 2^(bits - 1) modulo 2^bits
        const std::uint64_t mask = (std::uint64_t{1} << bits) - 1;
        const std::uint64_t residue = ((std::uint64_t{1} << (bits - 1)) * inverse) & mask;
        for (std::uint64_t m = residue; m < std::uint64_t{1} << 53; m += mask + 1) {
            const U128 product = static_cast<U128>(m << 11) * c;
            const bool topAt126 = (product >> 127) == 0;
            const auto low = static_cast<std::uint64_t>(product << (topAt126 ? 1 : 0));
            if (m >= std::uint64_t{1} << 52 && topAt126 == (moved == 1) &&
                low == std::uint64_t{1} << 63) {
                ties.push_back(std::ldexp(static_cast<double>(m), -52));
            }
        }
    }
    return ties;
}

// Whole degrees such as 5, 7, 10 and 20 are among them; the odd significand of 180/pi has none.
TEST(RadianConversion, TheTiesOfTheExtendedProductAreFound) {
    EXPECT_EQ(TiesOfTheExtendedProduct(kRadiansPerDegree), (std::vector<double>{1.25, 1.75}));
    EXPECT_EQ(TiesOfTheExtendedProduct(kDegreesPerRadian), std::vector<double>{});
}

// The short ways from a double must give the extended arithmetic's bits for every input: random
// angles, random bit patterns of every exponent (the short ways' range edges), every exact tie
// of the extended product at many exponents and both signs with its neighbours, and the edges.
TEST(RadianConversion, DoublesTakeTheExtendedWaysBits) {
    const auto check = [](double angle) {
        ASSERT_EQ(std::bit_cast<std::uint64_t>(DegreesToRadians(angle)),
                  std::bit_cast<std::uint64_t>(DegreesToRadians(Extended(angle))))
            << angle;
        ASSERT_TRUE(SameExtended(RadiansToDegrees(angle), Extended(angle) * kDegreesPerRadian))
            << angle;
    };
    std::mt19937_64 random(11);
    std::uniform_real_distribution<double> degrees(-400, 400);
    int ties = 0;
    for (int i = 0; i < 300000; ++i) {
        const double angle = degrees(random);
        check(angle);
        check(std::bit_cast<double>(random()));
        // The extended product's last 11 bits, which the double drops: 0x400 is a tie.
        const Extended product = Extended(angle) * kRadiansPerDegree;
        ties += (product.Significand() & 0x7ff) == 0x400 ? 1 : 0;
    }
    EXPECT_GT(ties, 0) << "no input reached a tie of the double rounding";
    for (const Extended& constant : {kRadiansPerDegree, kDegreesPerRadian}) {
        for (const double tie : TiesOfTheExtendedProduct(constant)) {
            for (int exponent = -1020; exponent <= 1020; exponent += 7) {
                const double scaled = std::ldexp(tie, exponent);
                for (const double x : {scaled, -scaled, std::nextafter(scaled, 0.0),
                                       std::nextafter(scaled, 1e308)}) {
                    check(x);
                }
            }
        }
    }
    for (const double edge :
         {0.0, -0.0, 0x1p-1000, 0x1p-1001, 0x1p1000, 0x1p1001, 0x1p-1074, 0x1p-1022, 1e308, -1e308,
          std::numeric_limits<double>::max(), std::numeric_limits<double>::infinity(),
          -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(), 180.0,
          -90.0, 1.0}) {
        check(edge);
    }
}

}  // namespace
}  // namespace quelbex
