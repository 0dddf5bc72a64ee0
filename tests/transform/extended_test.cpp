/*
 * Checks Extended, a floating-point number with a 64-bit significand calculated in software,
 * against the processor's own 80-bit long double. A test makes a value, carries it over with
 * ToHost, does the same operation on both sides and compares the results bit for bit, signs of
 * zeros and NaNs included. Operands supplies random numbers weighted towards the cases where
 * rounding goes wrong. The generators have fixed seeds, so a failing index can be reached again by
 * running the same build. Where long double has another format the tests are skipped, as the host
 * would then round differently.
 */
#include "transform/extended.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace quelbex {
namespace {

// The host's long double is the reference where it is the 80-bit format (x86-64 Linux and
// MinGW); elsewhere these tests have nothing to compare with.
constexpr bool kHostIsExtended = std::numeric_limits<long double>::digits == 64 &&
                                 std::numeric_limits<long double>::max_exponent == 16384;

long double ToHost(const Extended& e) {
    if (e.IsNaN()) {
        return e.SignBit() ? -std::numeric_limits<long double>::quiet_NaN()
                           : std::numeric_limits<long double>::quiet_NaN();
    }
    if (e.IsInfinite()) {
        return e.SignBit() ? -std::numeric_limits<long double>::infinity()
                           : std::numeric_limits<long double>::infinity();
    }
    if (e.IsZero()) {
        return e.SignBit() ? -0.0L : 0.0L;
    }
    const long double magnitude =
        std::ldexp(static_cast<long double>(e.Significand()), e.Exponent());
    return e.SignBit() ? -magnitude : magnitude;
}

// The host value's sign, class and, for finite values, significand and exponent.
::testing::AssertionResult SameBits(const Extended& ours, long double host) {
    const bool sameClass = ours.IsNaN() == std::isnan(host) &&
                           ours.IsInfinite() == std::isinf(host) && ours.IsZero() == (host == 0);
    // signbit is used because a comparison with zero can't tell -0 from +0 and says nothing about
    // a NaN. The payload of a NaN is not compared.
    bool same = sameClass && ours.SignBit() == std::signbit(host);
    if (same && !ours.IsNaN() && !ours.IsInfinite() && !ours.IsZero()) {
        int exponent = 0;
        // frexp gives a fraction in [0.5, 1), so 2^64 times it is an integer with the top bit set,
        // and the exponent drops by 64 to match. For 3.0 that is 0.75 and 2, hence
        // 0xc000000000000000 and -62. Ours must be normalized in the same way to be equal.
        const long double fraction = std::frexp(std::fabs(host), &exponent);
        const auto significand = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
        same = significand == ours.Significand() && exponent - 64 == ours.Exponent();
    }
    if (same) {
        return ::testing::AssertionSuccess();
    }
    char text[64];
    // %La prints hexadecimal digits, so the host's value shows without decimal rounding.
    std::snprintf(text, sizeof text, "%La", host);
    return ::testing::AssertionFailure()
           << "ours " << (ours.SignBit() ? "-" : "+") << std::hex << ours.Significand() << " p"
           << std::dec << ours.Exponent() << ", host " << text;
}

// Comparing bits tells -0 from +0, which == would not. Two NaNs pass with different payloads if
// their signs agree.
bool SameDoubleBits(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b) ||
           (std::isnan(a) && std::isnan(b) && std::signbit(a) == std::signbit(b));
}

// Subnormals matter here because they lack the implied leading bit and must be shifted until the
// top bit is set: the least, 2^-1074, becomes significand 2^63 with exponent -1137.
const double kEdgeDoubles[] = {0.0,
                               -0.0,
                               1.0,
                               -1.0,
                               0.5,
                               3.0,
                               60.0,
                               3600.0,
                               std::numeric_limits<double>::min(),
                               std::numeric_limits<double>::denorm_min(),
                               std::numeric_limits<double>::max(),
                               std::numeric_limits<double>::epsilon(),
                               0x1.fffffffffffffp-1,
                               0x1p-1022 - 0x1p-1074,
                               0x1.8p-1074,
                               0x1p-1060,
                               std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity(),
                               std::numeric_limits<double>::quiet_NaN(),
                               50.465671925,
                               -14.5,
                               1e300,
                               -1e-300};

// Operands with full 64-bit significands over an exponent range that reaches past double's,
// both ways, and now and then an edge value or a near copy of the other operand (cancellation).
class Operands {
  public:
    // One draw in 16 is an edge value, two come from the narrow exponent range and the other 13
    // from the wide one.
    Extended Next() {
        const auto pick = random_() % 16;
        if (pick == 0) {
            return Extended(kEdgeDoubles[random_() % std::size(kEdgeDoubles)]);
        }
        // The top bit is forced on to keep the significand normalized.
        const std::uint64_t significand = random_() | (std::uint64_t{1} << 63);
        // The leading bit lies between 2^-1200 and 2^1199, past double's range at both ends.
        // Products stay below 2^2400, far inside the 80-bit range.
        const int exponent = static_cast<int>(random_() % 2400) - 1200 - 63;
        const bool negative = (random_() & 1) != 0;
        if (pick <= 2) {  // a small exponent range: sums that carry, cancel or round at ties
            return Extended::FromParts(negative,
                                       significand & ~((std::uint64_t{1} << (random_() % 64)) - 1),
                                       static_cast<int>(random_() % 130) - 63);
        }
        return Extended::FromParts(negative, significand, exponent);
    }
    // Tests draw their own choices from the same generator, so an extra draw changes all operands
    // after it.
    std::mt19937_64& Random() { return random_; }

  private:
    std::mt19937_64 random_{20231217};
};

TEST(Extended, FromDoubleIsExact) {
    if (!kHostIsExtended) {
        GTEST_SKIP() << "the host's long double is not the 80-bit format";
    }
    std::mt19937_64 random(7);
    for (const double edge : kEdgeDoubles) {
        EXPECT_TRUE(SameBits(Extended(edge), static_cast<long double>(edge))) << edge;
        EXPECT_TRUE(SameDoubleBits(Extended(edge).ToDouble(), edge)) << edge;
    }
    // Random bit patterns reach all exponents evenly, so about one value in 2048 is a NaN and as
    // many are subnormal or zero.
    for (int i = 0; i < 100000; ++i) {
        const double value = std::bit_cast<double>(random());
        ASSERT_TRUE(SameBits(Extended(value), static_cast<long double>(value))) << value;
        ASSERT_TRUE(SameDoubleBits(Extended(value).ToDouble(), value)) << value;
    }
}

TEST(Extended, ArithmeticMatchesTheHostBitForBit) {
    if (!kHostIsExtended) {
        GTEST_SKIP() << "the host's long double is not the 80-bit format";
    }
    Operands operands;
    for (int i = 0; i < 300000; ++i) {
        const Extended a = operands.Next();
        Extended b = operands.Next();
        if ((operands.Random()() & 7) == 0 && !a.IsZero() && !a.IsNaN() && !a.IsInfinite()) {
            // b a few units of a's last place away from -a or a: the results cancel or carry
            const auto nudge = static_cast<std::uint64_t>(operands.Random()() % 5);
            // The OR with 0 to 4 can only set low bits, so the significand can't overflow and the
            // top bit stays. With the opposite sign, a + b nearly cancels, or gives exactly zero
            // when no new bit is set, and a - b carries.
            b = Extended::FromParts(!a.SignBit(), a.Significand() | nudge, a.Exponent());
        }
        const long double x = ToHost(a);
        const long double y = ToHost(b);
        ASSERT_TRUE(SameBits(a + b, x + y)) << i;
        ASSERT_TRUE(SameBits(a - b, x - y)) << i;
        ASSERT_TRUE(SameBits(a * b, x * y)) << i;
        ASSERT_TRUE(SameBits(-a, -x)) << i;
    }
}

TEST(Extended, ToDoubleMatchesTheHostIncludingSubnormalsAndOverflow) {
    if (!kHostIsExtended) {
        GTEST_SKIP() << "the host's long double is not the 80-bit format";
    }
    std::mt19937_64 random(11);
    for (int i = 0; i < 300000; ++i) {
        std::uint64_t significand = random() | (std::uint64_t{1} << 63);
        if (i % 4 == 0) {  // exact halves and their neighbours at double's and subnormals' last bit
            // Double keeps 53 of the 64 bits, so 11 are dropped and 0x400 is exactly half. The low
            // twelve bits become 0x400, a tie that rounds down to even, or 0xc00, a tie that
            // rounds up.
            significand = (significand & ~std::uint64_t{0xfff}) | 0x400 | (random() % 3) << 10;
        }
        // Leading bits from 2^-1150 to 2^1149 make some values underflow to zero and others
        // overflow to infinity.
        const int exponent = static_cast<int>(random() % 2300) - 1150 - 63;
        const Extended value = Extended::FromParts((random() & 1) != 0, significand, exponent);
        ASSERT_TRUE(SameDoubleBits(value.ToDouble(), static_cast<double>(ToHost(value))))
            << std::hex << significand << " p" << std::dec << exponent;
    }
    // The boundaries: the largest double plus half its last unit and the least subnormal's half.
    for (const Extended value :
         {Extended::FromParts(false, 0xfffffffffffffc00, 1024 - 64),
          Extended::FromParts(false, 0xfffffffffffffbff, 1024 - 64),
          Extended::FromParts(false, std::uint64_t{1} << 63, -1075 - 63),
          Extended::FromParts(false, (std::uint64_t{1} << 63) + 1, -1075 - 63),
          Extended::FromParts(true, std::uint64_t{1} << 63, -1076 - 63),
          Extended::FromParts(false, 0xfffffffffffffc00, -1022 - 64)}) {
        // In order these round to infinity (a tie at the top), the largest double, zero (a tie to
        // even), the least subnormal, -0, and 2^-1022, where a subnormal rounds up into the normal
        // range.
        EXPECT_TRUE(SameDoubleBits(value.ToDouble(), static_cast<double>(ToHost(value))));
    }
}

TEST(Extended, DecimalExpansionIsExact) {
    if (!kHostIsExtended) {
        GTEST_SKIP() << "the host's long double is not the 80-bit format";
    }
    Operands operands;
    // Enough room: the operands have at most a few hundred digits before the point and under 1300
    // after it.
    std::vector<char> text(20000);
    for (int i = 0; i < 300; ++i) {
        const Extended value = operands.Next();
        if (value.IsNaN() || value.IsInfinite()) {
            continue;
        }
        const ExactDecimal decimal = ExpandDecimal(value);
        // The C library prints the exact value when given enough decimals.
        std::snprintf(text.data(), text.size(), "%.*Lf", decimal.Scale, std::fabs(ToHost(value)));
        std::string expected(text.data());
        if (decimal.Scale > 0) {
            // Removes the decimal point, as Digits holds none: "2.5" with Scale 1 loses position 1
            // and becomes "25". With Scale 0 no point is printed.
            expected.erase(expected.size() - static_cast<std::size_t>(decimal.Scale) - 1, 1);
        }
        // Strips leading zeros, "025" to "25". For zero nothing else is found, and the min keeps
        // the last "0".
        expected.erase(0, std::min(expected.find_first_not_of('0'), expected.size() - 1));
        ASSERT_EQ(decimal.Digits, expected) << i;
    }
    // The loop takes Scale from the result itself, so these fixed values check it independently.
    // They also show that the sign is left out and that integers beyond 64 bits work.
    EXPECT_EQ(ExpandDecimal(Extended(0.0)).Digits, "0");
    EXPECT_EQ(ExpandDecimal(Extended(-2.5)).Digits, "25");
    EXPECT_EQ(ExpandDecimal(Extended(-2.5)).Scale, 1);
    EXPECT_EQ(ExpandDecimal(Extended(0x1p70)).Digits, "1180591620717411303424");
    EXPECT_EQ(ExpandDecimal(Extended(0x1p70)).Scale, 0);
}

}  // namespace
}  // namespace quelbex
