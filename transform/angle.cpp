#include "angle.h"

#include <cmath>
#include <cstdint>

namespace quelbex {

namespace {
// Significand and exponent of the nearest 80-bit numbers, as an x86 compiler reads the decimal
// literals 0.017453292519943295769L and 57.295779513082320877L (the test checks them there).
constexpr Extended kRadiansPerDegree = Extended::FromParts(false, 0x8efa351294e9c8ae, -69);
constexpr Extended kDegreesPerRadian = Extended::FromParts(false, 0xe52ee0d31e0fbdc3, -58);
// 1/3600 and 1/60 rounded once; multiplied, never divided: the division would round differently
// in the last bit.
constexpr Extended kDegreesPerSecond = Extended::FromParts(false, 0x91a2b3c4d5e6f809, -75);
constexpr Extended kDegreesPerMinute = Extended::FromParts(false, 0x8888888888888889, -69);
// The product of a normal double (its bits) and an extended constant, exactly, as its top 64
// bits, whether the bits below them round those up (to nearest, ties to even), and the exponent
// of the last bit kept. Every angle of a file takes one: the extended arithmetic's general
// product gives the same, more slowly.
struct TopBits {
    std::uint64_t High;
    std::uint64_t Up;  // 0 or 1
    int Exponent;
};

TopBits MultiplyTop(std::uint64_t bits, const Extended& constant) {
    using U128 = unsigned __int128;
    const auto biased = static_cast<int>((bits >> 52) & 0x7ff);
    // The 52 stored bits under the implicit one, at the top of 64.
    const std::uint64_t significand = (bits << 11) | (std::uint64_t{1} << 63);
    // Both significands have their top bit set, so the product's top bit is bit 127 or 126;
    // moved to 127, `high` holds the 64 bits kept and `low` the bits dropped either way, with no
    // variable shift of 128 bits.
    const U128 product = static_cast<U128>(significand) * constant.Significand();
    auto high = static_cast<std::uint64_t>(product >> 64);
    auto low = static_cast<std::uint64_t>(product);
    const std::uint64_t moved = 1 - (high >> 63);
    high = (high << moved) | ((low >> 63) & moved);
    low <<= moved;
    constexpr std::uint64_t half = std::uint64_t{1} << 63;
    // Bitwise, not ||: the bits below are as good as random, and a branch on them is mispredicted
    // for every other angle.
    const std::uint64_t up = static_cast<std::uint64_t>(low > half) |
                             (static_cast<std::uint64_t>(low == half) & high & 1);
    return {high, up, biased - 1075 - 11 + constant.Exponent() + 64 - static_cast<int>(moved)};
}

}  // namespace

double DegreesToRadians(Extended angle) {
    return (angle * kRadiansPerDegree).ToDouble();
}

double DegreesToRadians(double angle) {
    // The builtin: the libc++ of Debian's emscripten has no std::bit_cast.
    const auto bits = __builtin_bit_cast(std::uint64_t, angle);
    const auto biased = static_cast<int>((bits >> 52) & 0x7ff);
    // Normal numbers whose product stays normal: |angle| from 2^-1000 to 2^1000.
    if (biased < 23 || biased > 2023) {
        return DegreesToRadians(Extended(angle));
    }
    // The extended product, rounded to 64 bits, then to 53. Both roundings at once: the first
    // adds `up` to the 11 bits that the second drops, which decides the second (a carry out of
    // them, 0x800, rounds up as it should).
    const TopBits product = MultiplyTop(bits, kRadiansPerDegree);
    std::uint64_t rounded = product.High >> 11;
    const std::uint64_t dropped = (product.High & 0x7ff) + product.Up;
    rounded += static_cast<std::uint64_t>(dropped > 0x400) |
               (static_cast<std::uint64_t>(dropped == 0x400) & rounded & 1);
    // `rounded` x 2^(exponent + 11); a carry to 2^53 moves into the exponent field by itself.
    const auto resultBits = (static_cast<std::uint64_t>(product.Exponent + 11 + 52 + 1023) << 52) +
                            (rounded - (std::uint64_t{1} << 52));
    return __builtin_bit_cast(double, (bits & (std::uint64_t{1} << 63)) | resultBits);
}

Extended RadiansToDegrees(double angle) {
    const auto bits = __builtin_bit_cast(std::uint64_t, angle);
    const auto biased = static_cast<int>((bits >> 52) & 0x7ff);
    if (biased == 0 || biased == 0x7ff) {  // zero, subnormal, infinite or NaN
        return Extended(angle) * kDegreesPerRadian;
    }
    const TopBits product = MultiplyTop(bits, kDegreesPerRadian);
    const std::uint64_t kept = product.High + product.Up;
    const bool negative = (bits >> 63) != 0;
    if (kept == 0) {  // rounded up to the next power of two
        return Extended::FromParts(negative, std::uint64_t{1} << 63, product.Exponent + 1);
    }
    return Extended::FromParts(negative, kept, product.Exponent);
}

Extended DmsToDegrees(double degrees, double minutes, double seconds) {
    const Extended t = Extended(minutes) * Extended(60.0) + Extended(seconds);
    return t * kDegreesPerSecond + Extended(degrees);
}

DmsAngle SplitDegrees(double angle) {
    DmsAngle dms;
    dms.Degrees = std::floor(angle);
    const double fraction = angle - dms.Degrees;
    // The product is rounded to a double before the floor, so a fraction a hair below a whole
    // minute in base 2 gives the lower minute and seconds just below 60.
    const double minutes = fraction * 60;
    dms.Minutes = std::floor(minutes);
    dms.Seconds =
        ((Extended(fraction) - Extended(dms.Minutes) * kDegreesPerMinute) * Extended(3600.0))
            .ToDouble();
    return dms;
}

}  // namespace quelbex
