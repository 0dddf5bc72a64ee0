// What the elementary functions need of a lane type beyond + - * /: bit patterns, per-lane
// masks and selection. Written once over double, Vec2, Vec4 and Vec8, so that one template body
// serves all three and every lane runs exactly the scalar operations.
#pragma once

#include <bit>
#include <cstdint>

#include "transform/elementary/vec.h"

namespace quelbex::elementary::inline QUELBEX_LANES_TARGET::detail {

template <class T>
struct LaneTraits;

template <>
struct LaneTraits<double> {
    using Bits = std::int64_t;
    using Mask = bool;
    static constexpr int kLanes = 1;
};

template <>
struct LaneTraits<Vec2> {
    using Bits = Vec2Bits;
    using Mask = Vec2Bits;
    static constexpr int kLanes = 2;
};

template <>
struct LaneTraits<Vec4> {
    using Bits = Vec4Bits;
    using Mask = Vec4Bits;
    static constexpr int kLanes = 4;
};

template <>
struct LaneTraits<Vec8> {
    using Bits = Vec8Bits;
    using Mask = Vec8Bits;
    static constexpr int kLanes = 8;
};

template <class T>
using BitsOf = typename LaneTraits<T>::Bits;
template <class T>
using MaskOf = typename LaneTraits<T>::Mask;

template <class T>
constexpr bool kIsScalar = LaneTraits<T>::kLanes == 1;

// The builtin rather than std::bit_cast, which is a function of its own in an unoptimised build:
// instantiated in the AVX copy it would be AVX code that the baseline's callers could link to.
template <class T>
inline BitsOf<T> ToBits(T x) {
    return __builtin_bit_cast(BitsOf<T>, x);
}

template <class T>
inline T FromBits(BitsOf<T> bits) {
    return __builtin_bit_cast(T, bits);
}

// A lane of the comparisons' result, as a mask of the lane type.
template <class T, class Compared>
inline MaskOf<T> AsMask(Compared compared) {
    if constexpr (kIsScalar<T>) {
        return compared;
    } else {
        return __builtin_bit_cast(MaskOf<T>, compared);
    }
}

template <class T>
inline MaskOf<T> Less(T a, T b) {
    return AsMask<T>(a < b);
}
template <class T>
inline MaskOf<T> LessEqual(T a, T b) {
    return AsMask<T>(a <= b);
}
template <class T>
inline MaskOf<T> Equal(T a, T b) {
    return AsMask<T>(a == b);
}
template <class T>
inline MaskOf<T> IsNan(T a) {
    return AsMask<T>(a != a);
}
// Whether an integer lane is non-zero.
template <class T>
inline MaskOf<T> NonZero(BitsOf<T> a) {
    return AsMask<T>(a != 0);
}

template <class T>
inline MaskOf<T> And(MaskOf<T> a, MaskOf<T> b) {
    if constexpr (kIsScalar<T>) {
        return a && b;
    } else {
        return a & b;
    }
}
template <class T>
inline MaskOf<T> Or(MaskOf<T> a, MaskOf<T> b) {
    if constexpr (kIsScalar<T>) {
        return a || b;
    } else {
        return a | b;
    }
}
template <class T>
inline MaskOf<T> Not(MaskOf<T> a) {
    if constexpr (kIsScalar<T>) {
        return !a;
    } else {
        return ~a;
    }
}

// Whether any lane's mask is set: only for rare slow paths, which then work lane by lane.
template <class T>
inline bool Any(MaskOf<T> a) {
    if constexpr (kIsScalar<T>) {
        return a;
    } else {
        bool any = false;
        for (int i = 0; i < LaneTraits<T>::kLanes; ++i) {
            any = any || a[i] != 0;
        }
        return any;
    }
}

template <class T>
inline T Select(MaskOf<T> m, T a, T b) {
    if constexpr (kIsScalar<T>) {
        return m ? a : b;
    } else {
        return FromBits<T>((m & ToBits(a)) | (~m & ToBits(b)));
    }
}
template <class T>
inline BitsOf<T> SelectBits(MaskOf<T> m, BitsOf<T> a, BitsOf<T> b) {
    if constexpr (kIsScalar<T>) {
        return m ? a : b;
    } else {
        return (m & a) | (~m & b);
    }
}

// A constant in every lane.
template <class T>
inline T Splat(double x) {
    if constexpr (kIsScalar<T>) {
        return x;
    } else {
        return T{} + x;
    }
}

inline constexpr std::int64_t kSignBit = INT64_MIN;
inline constexpr std::int64_t kMagnitudeBits = INT64_MAX;

template <class T>
inline T Abs(T x) {
    return FromBits<T>(ToBits(x) & kMagnitudeBits);
}
// |magnitude| with the sign of `sign`.
template <class T>
inline T CopySign(T magnitude, T sign) {
    return FromBits<T>((ToBits(magnitude) & kMagnitudeBits) | (ToBits(sign) & kSignBit));
}
template <class T>
inline MaskOf<T> SignBitSet(T x) {
    return AsMask<T>(ToBits(x) < 0);
}

// 1.5 * 2^52: adding it rounds a double of magnitude below 2^51 to an integer, which the low
// bits of the sum then hold in two's complement.
inline constexpr double kRoundingShift = 0x1.8p52;

// The integer n (|n| < 2^51) as a double, without a conversion instruction.
template <class T>
inline T IntegerToDouble(BitsOf<T> n) {
    return FromBits<T>(n + __builtin_bit_cast(std::int64_t, kRoundingShift)) - kRoundingShift;
}

// 2^n for a normal power, -1022 <= n <= 1023.
template <class T>
inline T PowerOfTwo(BitsOf<T> n) {
    return FromBits<T>((n + 1023) << 52);
}

// a * b = product + error exactly (Dekker, without a fused multiply-add); |a|, |b| < 2^995.
template <class T>
struct Exact {
    T head;
    T tail;
};
template <class T>
inline Exact<T> Split(T a) {
    const T c = a * 134217729.0;  // 2^27 + 1
    const T head = c - (c - a);
    return {head, a - head};
}
template <class T>
inline Exact<T> ExactProduct(T a, T b) {
    const T product = a * b;
    const Exact<T> x = Split(a);
    const Exact<T> y = Split(b);
    const T error =
        ((x.head * y.head - product) + x.head * y.tail + x.tail * y.head) + x.tail * y.tail;
    return {product, error};
}

// p(z) = c[0] + c[1] z + ... in Horner's order.
template <class T, std::size_t N>
inline T Polynomial(T z, const double (&c)[N]) {
    T p = Splat<T>(c[N - 1]);
    for (std::size_t i = N - 1; i-- > 0;) {
        p = p * z + c[i];
    }
    return p;
}

}  // namespace quelbex::elementary::inline QUELBEX_LANES_TARGET::detail
