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
}  // namespace

double DegreesToRadians(Extended angle) {
    return (angle * kRadiansPerDegree).ToDouble();
}

double DegreesToRadians(double angle) {
    using U128 = unsigned __int128;
    // The builtin: the libc++ of Debian's emscripten has no std::bit_cast.
    const auto bits = __builtin_bit_cast(std::uint64_t, angle);
    const auto biased = static_cast<int>((bits >> 52) & 0x7ff);
    // Normal numbers whose product stays normal: |angle| from 2^-1000 to 2^1000.
    if (biased < 23 || biased > 2023) {
        return DegreesToRadians(Extended(angle));
    }
    // The extended product: 64 x 64 bits, rounded to 64 bits half to even, then to 53. Both
    // significands have their top bit set, so the product's top bit is bit 127 or 126; moved to
    // 127, `high` holds the 64 bits kept and `low` the bits dropped either way, with no
    // variable shift of 128 bits.
    // The 52 stored bits under the implicit one, at the top of 64.
    const std::uint64_t significand = (bits << 11) | (std::uint64_t{1} << 63);
    const U128 product = static_cast<U128>(significand) * kRadiansPerDegree.Significand();
    auto high = static_cast<std::uint64_t>(product >> 64);
    auto low = static_cast<std::uint64_t>(product);
    const std::uint64_t moved = 1 - (high >> 63);
    high = (high << moved) | ((low >> 63) & moved);
    low <<= moved;
    const int exponent =
        biased - 1075 - 11 + kRadiansPerDegree.Exponent() + 64 - static_cast<int>(moved);
    constexpr std::uint64_t half = std::uint64_t{1} << 63;
    const std::uint64_t up = low > half || (low == half && (high & 1) != 0) ? 1 : 0;
    // Both roundings at once: the first adds `up` to the 11 bits that the second drops, which
    // decides the second (a carry out of them, 0x800, rounds up as it should).
    std::uint64_t rounded = high >> 11;
    const std::uint64_t dropped = (high & 0x7ff) + up;
    if (dropped > 0x400 || (dropped == 0x400 && (rounded & 1) != 0)) {
        ++rounded;
    }
    // `rounded` x 2^(exponent + 11); a carry to 2^53 moves into the exponent field by itself.
    const auto resultBits = (static_cast<std::uint64_t>(exponent + 11 + 52 + 1023) << 52) +
                            (rounded - (std::uint64_t{1} << 52));
    return __builtin_bit_cast(double, (bits & (std::uint64_t{1} << 63)) | resultBits);
}

Extended RadiansToDegrees(double angle) {
    return Extended(angle) * kDegreesPerRadian;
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
