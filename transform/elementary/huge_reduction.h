// x - n pi/2 for arguments too large for the three-piece reduction (|x| >= 2^20): the exact
// product of x's 53-bit significand with a 192-bit window of 2/pi's binary expansion, taken
// modulo 4 (Payne and Hanek's method). Scalar only: the lane functions call it lane by lane, so
// a lane's bits do not depend on which lane it sits in.
#pragma once

#include <bit>
#include <cstdint>

#include "transform/elementary/coefficients.h"
#include "transform/elementary/lane_ops.h"

namespace quelbex::elementary::inline QUELBEX_LANES_TARGET::detail {

struct HugeReduction {
    double head;  // x - n pi/2 = head + tail, |head| <= pi/4
    double tail;
    std::int64_t quadrant;  // n mod 4
};

// 64 bits of 2/pi's fraction, from bit `first` on (bit 1 is the first after the binary point);
// bits before the point are zero.
inline std::uint64_t TwoOverPiBits(int first) {
    const int skip = first - 1;
    if (skip <= -64) {
        return 0;
    }
    if (skip < 0) {
        return coefficients::kTwoOverPiWords[0] >> -skip;
    }
    const int word = skip / 64;
    const int shift = skip % 64;
    if (shift == 0) {
        return coefficients::kTwoOverPiWords[word];
    }
    return (coefficients::kTwoOverPiWords[word] << shift) |
           (coefficients::kTwoOverPiWords[word + 1] >> (64 - shift));
}

// x finite, |x| >= 2^20.
inline HugeReduction ReduceHuge(double x) {
    using u128 = unsigned __int128;
    const auto bits = __builtin_bit_cast(std::uint64_t, x);
    const int exponent = static_cast<int>((bits >> 52) & 0x7ff) - 1075;  // x = m 2^exponent
    const std::uint64_t m = (bits & 0x000fffffffffffffu) | (std::uint64_t{1} << 52);
    // Bits of 2/pi before `first` give multiples of 4 in x 2/pi and drop out; after the window
    // they add less than 2^-137 to x 2/pi. The window V then gives x 2/pi = m V 2^-190 (mod 4).
    const int first = exponent - 1;
    const std::uint64_t v2 = TwoOverPiBits(first);
    const std::uint64_t v1 = TwoOverPiBits(first + 64);
    const std::uint64_t v0 = TwoOverPiBits(first + 128);
    const u128 t0 = u128{m} * v0;
    const u128 t1 = u128{m} * v1 + static_cast<std::uint64_t>(t0 >> 64);
    const u128 t2 = u128{m} * v2 + static_cast<std::uint64_t>(t1 >> 64);
    std::uint64_t p0 = static_cast<std::uint64_t>(t0);
    std::uint64_t p1 = static_cast<std::uint64_t>(t1);
    // Adding one half rounds to the nearest quadrant: the top two bits are then n mod 4.
    std::uint64_t p2 = static_cast<std::uint64_t>(t2) + (std::uint64_t{1} << 61);
    const std::int64_t quadrant = static_cast<std::int64_t>(p2 >> 62);
    // The fraction f 2^-190 (|f| < 2^189) minus the half again, as sign and magnitude.
    p2 = (p2 & ((std::uint64_t{1} << 62) - 1)) - (std::uint64_t{1} << 61);
    const bool negative = (p2 >> 63) != 0;
    if (negative) {
        p0 = ~p0;
        p1 = ~p1;
        p2 = ~p2;
        p0 += 1;
        const std::uint64_t carry0 = p0 == 0 ? 1 : 0;
        p1 += carry0;
        p2 += (carry0 != 0 && p1 == 0) ? 1 : 0;
    }
    // Normalise the magnitude so that its leading one is bit 191 of the three words.
    int shift = 0;
    if (p2 == 0) {
        p2 = p1;
        p1 = p0;
        p0 = 0;
        shift += 64;
    }
    if (p2 == 0) {
        p2 = p1;
        p1 = 0;
        shift += 64;
    }
    if (p2 == 0) {
        return {0.0, 0.0, quadrant};  // no double is an exact multiple of pi/2
    }
    const int lead = __builtin_clzll(p2);
    if (lead > 0) {
        p2 = (p2 << lead) | (p1 >> (64 - lead));
        p1 = (p1 << lead) | (p0 >> (64 - lead));
    }
    shift += lead;
    // The top 106 bits as two exact doubles a + b, the fraction's magnitude ...
    const std::uint64_t top = p2 >> 11;                            // 53 bits
    const std::uint64_t next = ((p2 & 0x7ff) << 42) | (p1 >> 22);  // 53 bits
    const double scale =
        __builtin_bit_cast(double, static_cast<std::uint64_t>(1023 - 51 - shift) << 52);
    const double a = static_cast<double>(static_cast<std::int64_t>(top)) * scale;
    const double b = static_cast<double>(static_cast<std::int64_t>(next)) * (scale * 0x1p-53);
    // ... times pi/2 in double-double.
    const Exact<double> product = ExactProduct(a, coefficients::kPio2Hi);
    const double low = product.tail + (a * coefficients::kPio2Lo + b * coefficients::kPio2Hi);
    double head = product.head + low;
    double tail = (product.head - head) + low;
    if (negative) {
        head = -head;
        tail = -tail;
    }
    if (x < 0) {  // the reduction above was of |x|
        return {-head, -tail, -quadrant};
    }
    return {head, tail, quadrant};
}

}  // namespace quelbex::elementary::inline QUELBEX_LANES_TARGET::detail
