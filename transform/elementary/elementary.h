// The conversion chain's own sin, cos, atan, atan2, exp, log and tanh, so that its results are
// the same bits whatever C library and processor run it. They use IEEE +, -, *, / only (the
// build turns floating-point contraction off) and are correct to within 1 ulp over the whole
// double domain; NaN, infinities, signed zeros and subnormals follow C.
//
// Each has one body for a double and for Vec2, Vec4 and Vec8 lanes. A lane computes exactly what
// the scalar function does: both sides of every case are computed and chosen per lane, and the one
// slow path (sin and cos of |x| >= 2^20) runs the scalar function lane by lane.
//
// The algorithms are the classic ones of Sun's freely distributable libm, rebuilt without
// branches; the polynomials are our own fits (coefficients.sollya).
#pragma once

#include <cstdint>
#include <limits>

#include "transform/elementary/coefficients.h"
#include "transform/elementary/huge_reduction.h"
#include "transform/elementary/lane_ops.h"
#include "transform/elementary/vec.h"

namespace quelbex::elementary::inline QUELBEX_LANES_TARGET {

namespace detail {

namespace c = coefficients;

inline constexpr double kInfinity = std::numeric_limits<double>::infinity();
inline constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

// exp(x) = 2^k (head + tail): the rational form on r = x - k ln 2, |r| <= ln 2 / 2. The tail
// holds the last addition's rounding error, for tanh; |head + tail - e^r| < 2^-54 e^r.
template <class T>
struct ExpParts {
    T head;
    T tail;
    BitsOf<T> k;
};

// -746 <= x <= 710.
template <class T>
inline ExpParts<T> ExpReduced(T x) {
    const T shifted = x * c::kInvLn2 + kRoundingShift;
    const T kd = shifted - kRoundingShift;
    const BitsOf<T> k = ToBits(shifted) - __builtin_bit_cast(std::int64_t, kRoundingShift);
    const T hi = x - kd * c::kLn2Hi;  // exact
    const T lo = kd * c::kLn2Lo;
    const T r = hi - lo;
    const T z = r * r;
    const T rational = r - z * Polynomial(z, c::kExp);
    const T inner = (lo - (r * rational) / (2.0 - rational)) - hi;  // 1 - inner = e^r
    const T head = 1.0 - inner;
    return {head, (1.0 - head) - inner, k};
}

template <class T>
inline T Exp(T x) {
    // Beyond these, e^x overflows or rounds to zero.
    constexpr double kOverflow = 0x1.62e42fefa39efp9;    // 709.78...
    constexpr double kUnderflow = -0x1.74910d52d3051p9;  // -745.13...
    const MaskOf<T> nan = IsNan(x);
    T clamped = Select(Less(x, Splat<T>(-746.0)), Splat<T>(-746.0), x);
    clamped = Select(Less(Splat<T>(710.0), clamped), Splat<T>(710.0), clamped);
    clamped = Select(nan, Splat<T>(0.0), clamped);
    const ExpParts<T> parts = ExpReduced(clamped);
    // 2^k in two factors, each a normal number; only the last product rounds, to a subnormal.
    const BitsOf<T> k1 = parts.k >> 1;
    const T result = parts.head * PowerOfTwo<T>(k1) * PowerOfTwo<T>(parts.k - k1);
    T y = Select(Less(Splat<T>(kOverflow), x), Splat<T>(kInfinity), result);
    y = Select(Less(x, Splat<T>(kUnderflow)), Splat<T>(0.0), y);
    return Select(nan, x + x, y);
}

template <class T>
inline T Log(T x) {
    const MaskOf<T> ordinary = And<T>(Less(Splat<T>(0.0), x), Less(x, Splat<T>(kInfinity)));
    T a = Select(ordinary, x, Splat<T>(1.0));
    const MaskOf<T> subnormal = Less(a, Splat<T>(0x1p-1022));
    a = Select(subnormal, a * 0x1p54, a);
    // x = 2^k (1 + f) with sqrt(2)/2 <= 1 + f < sqrt(2).
    BitsOf<T> bits = ToBits(a) + (std::int64_t{0x3ff00000 - 0x3fe6a09e} << 32);
    const BitsOf<T> k =
        (bits >> 52) - 1023 - SelectBits<T>(subnormal, BitsOf<T>{} + 54, BitsOf<T>{});
    bits = (bits & 0x000fffffffffffff) + (std::int64_t{0x3fe6a09e} << 32);
    const T f = FromBits<T>(bits) - 1.0;
    // log(1 + f) = 2 s + s R(s^2), s = f / (2 + f).
    const T halfSquare = 0.5 * f * f;
    const T s = f / (2.0 + f);
    const T z = s * s;
    const T w = z * z;
    const T odd = z * (c::kLog[0] + w * (c::kLog[2] + w * (c::kLog[4] + w * c::kLog[6])));
    const T even = w * (c::kLog[1] + w * (c::kLog[3] + w * c::kLog[5]));
    const T r = odd + even;
    const T dk = IntegerToDouble<T>(k);
    const T result = s * (halfSquare + r) + dk * c::kLn2Lo - halfSquare + f + dk * c::kLn2Hi;
    T y = Select(ordinary, result, Splat<T>(kNan));
    y = Select(Equal(x, Splat<T>(kInfinity)), x, y);
    y = Select(Equal(x, Splat<T>(0.0)), Splat<T>(-kInfinity), y);
    return Select(IsNan(x), x + x, y);
}

// sin and cos on the reduced argument head + tail, |head| <= pi/4 (tail below its last bit).
template <class T>
inline T SinKernel(T x, T tail) {
    const T z = x * x;
    const T w = z * z;
    const T r =
        c::kSin[1] + z * (c::kSin[2] + z * c::kSin[3]) + z * w * (c::kSin[4] + z * c::kSin[5]);
    const T v = z * x;
    return x - ((z * (0.5 * tail - v * r) - tail) - v * c::kSin[0]);
}

template <class T>
inline T CosKernel(T x, T tail) {
    const T z = x * x;
    const T w = z * z;
    const T r = z * (c::kCos[0] + z * (c::kCos[1] + z * c::kCos[2])) +
                w * w * (c::kCos[3] + z * (c::kCos[4] + z * c::kCos[5]));
    const T halfZ = 0.5 * z;
    const T head = 1.0 - halfZ;
    return head + (((1.0 - head) - halfZ) + (z * r - x * tail));
}

template <class T>
struct Reduced {
    T head;
    T tail;
    BitsOf<T> quadrant;  // mod 4 in its low two bits
};

// a - b = difference + error exactly, whatever the magnitudes (Knuth's two-sum).
template <class T>
inline T DifferenceError(T a, T b, T difference) {
    const T bVirtual = a - difference;
    return (a - (difference + bVirtual)) + (bVirtual - b);
}

// x - n pi/2 for |x| < 2^20 with pi/2 in three 33-bit pieces (Cody and Waite): n times a piece
// is exact, and the head and tail are good to about 118 bits whatever the cancellation.
template <class T>
inline Reduced<T> ReduceMedium(T x) {
    const T shifted = x * c::kInvPio2 + kRoundingShift;
    const T n = shifted - kRoundingShift;
    const BitsOf<T> quadrant = ToBits(shifted) - __builtin_bit_cast(std::int64_t, kRoundingShift);
    const T r1 = x - n * c::kPio2Part1;  // exact
    const T w2 = n * c::kPio2Part2;
    const T r2 = r1 - w2;
    const T e2 = DifferenceError(r1, w2, r2);
    const T w3 = n * c::kPio2Part3;
    const T r3 = r2 - w3;
    const T e3 = DifferenceError(r2, w3, r3);
    const T rest = (e2 + e3) - n * c::kPio2Tail3;
    const T head = r3 + rest;
    return {head, (r3 - head) + rest, quadrant};
}

inline constexpr double kHugeArgument = 0x1p20;
inline constexpr double kTinyArgument = 0x1p-27;  // below, sin x and tan x round to x

template <class T>
inline T SinOfReduced(const Reduced<T>& reduced) {
    const T s = SinKernel(reduced.head, reduced.tail);
    const T co = CosKernel(reduced.head, reduced.tail);
    const T y = Select(NonZero<T>(reduced.quadrant & 1), co, s);
    return Select(NonZero<T>(reduced.quadrant & 2), -y, y);
}

template <class T>
inline T CosOfReduced(const Reduced<T>& reduced) {
    const T s = SinKernel(reduced.head, reduced.tail);
    const T co = CosKernel(reduced.head, reduced.tail);
    const T y = Select(NonZero<T>(reduced.quadrant & 1), s, co);
    return Select(NonZero<T>((reduced.quadrant + 1) & 2), -y, y);
}

inline Reduced<double> ReduceHugeScalar(double x) {
    const HugeReduction r = ReduceHuge(x);
    return {r.head, r.tail, r.quadrant};
}

// The lanes whose argument is huge, one at a time through the scalar function: rare, and kept
// out of the lanes' own code, which is inlined into the chain.
template <class T, class Scalar>
[[gnu::noinline, gnu::cold]] T HugeLanes(T x, MaskOf<T> slow, T y, Scalar scalar) {
    for (int i = 0; i < LaneTraits<T>::kLanes; ++i) {
        if (slow[i] != 0) {
            SetLane(y, i, scalar(double{x[i]}));
        }
    }
    return y;
}

// sin (cosine = false) or cos of every lane.
template <bool cosine, class T>
inline T SinOrCos(T x) {
    const T a = Abs(x);
    const MaskOf<T> huge = LessEqual(Splat<T>(kHugeArgument), a);  // infinity too; not NaN
    const Reduced<T> reduced = ReduceMedium(Select(huge, Splat<T>(0.0), x));
    T y = cosine ? CosOfReduced(reduced) : SinOfReduced(reduced);
    y = Select(Less(a, Splat<T>(kTinyArgument)), cosine ? Splat<T>(1.0) : x, y);
    const MaskOf<T> slow = And<T>(huge, Less(a, Splat<T>(kInfinity)));
    if (Any<T>(slow)) [[unlikely]] {
        if constexpr (kIsScalar<T>) {
            const Reduced<double> r = ReduceHugeScalar(x);
            y = cosine ? CosOfReduced(r) : SinOfReduced(r);
        } else {
            y = HugeLanes(x, slow, y, [](double lane) { return SinOrCos<cosine>(lane); });
        }
    }
    return Select(Or<T>(IsNan(x), Equal(a, Splat<T>(kInfinity))), x - x, y);
}

template <class T>
struct SineCosine {
    T sin;
    T cos;
};

// sin and cos of every lane from one reduction and one evaluation of both kernels: the bits of
// SinOrCos<false> and SinOrCos<true>, which compute the same steps each for itself.
template <class T>
inline SineCosine<T> SinAndCos(T x) {
    const T a = Abs(x);
    const MaskOf<T> huge = LessEqual(Splat<T>(kHugeArgument), a);
    const Reduced<T> reduced = ReduceMedium(Select(huge, Splat<T>(0.0), x));
    const T s = SinKernel(reduced.head, reduced.tail);
    const T co = CosKernel(reduced.head, reduced.tail);
    const MaskOf<T> odd = NonZero<T>(reduced.quadrant & 1);
    T sine = Select(odd, co, s);
    sine = Select(NonZero<T>(reduced.quadrant & 2), -sine, sine);
    T cosine = Select(odd, s, co);
    cosine = Select(NonZero<T>((reduced.quadrant + 1) & 2), -cosine, cosine);
    const MaskOf<T> tiny = Less(a, Splat<T>(kTinyArgument));
    sine = Select(tiny, x, sine);
    cosine = Select(tiny, Splat<T>(1.0), cosine);
    const MaskOf<T> slow = And<T>(huge, Less(a, Splat<T>(kInfinity)));
    if (Any<T>(slow)) [[unlikely]] {
        if constexpr (kIsScalar<T>) {
            const Reduced<double> r = ReduceHugeScalar(x);
            sine = SinOfReduced(r);
            cosine = CosOfReduced(r);
        } else {
            sine = HugeLanes(x, slow, sine, [](double lane) { return SinAndCos(lane).sin; });
            cosine = HugeLanes(x, slow, cosine, [](double lane) { return SinAndCos(lane).cos; });
        }
    }
    const MaskOf<T> undefined = Or<T>(IsNan(x), Equal(a, Splat<T>(kInfinity)));
    return {Select(undefined, x - x, sine), Select(undefined, x - x, cosine)};
}

// The polynomial part of atan on |t| <= 7/16: atan t = t - t S(t^2).
template <class T>
inline T AtanSeries(T t) {
    const T z = t * t;
    const T w = z * z;
    const T odd =
        z * (c::kAtan[0] +
             w * (c::kAtan[2] +
                  w * (c::kAtan[4] + w * (c::kAtan[6] + w * (c::kAtan[8] + w * c::kAtan[10])))));
    const T even =
        w *
        (c::kAtan[1] + w * (c::kAtan[3] + w * (c::kAtan[5] + w * (c::kAtan[7] + w * c::kAtan[9]))));
    return odd + even;
}

// atan t = atan(centre) + atan(reduced) for t >= 0, with the centre 0, 1/2, 1, 3/2 or infinity
// nearest t; `centre` is its index.
template <class T>
struct AtanReduction {
    T reduced;
    MaskOf<T> above[4];  // t >= 7/16, 11/16, 19/16, 39/16
};

template <class T>
inline AtanReduction<T> ReduceAtan(T t) {
    AtanReduction<T> r;
    r.above[0] = LessEqual(Splat<T>(7.0 / 16), t);
    r.above[1] = LessEqual(Splat<T>(11.0 / 16), t);
    r.above[2] = LessEqual(Splat<T>(19.0 / 16), t);
    r.above[3] = LessEqual(Splat<T>(39.0 / 16), t);
    T numerator = Select(r.above[0], 2.0 * t - 1.0, t);
    T denominator = Select(r.above[0], 2.0 + t, Splat<T>(1.0));
    numerator = Select(r.above[1], t - 1.0, numerator);
    denominator = Select(r.above[1], t + 1.0, denominator);
    numerator = Select(r.above[2], t - 1.5, numerator);
    denominator = Select(r.above[2], 1.0 + 1.5 * t, denominator);
    numerator = Select(r.above[3], Splat<T>(-1.0), numerator);
    denominator = Select(r.above[3], t, denominator);
    r.reduced = numerator / denominator;
    return r;
}

template <class T>
inline T PickCentre(const AtanReduction<T>& r, const double (&table)[5]) {
    T v = Splat<T>(table[0]);
    for (int i = 0; i < 4; ++i) {
        v = Select(r.above[i], Splat<T>(table[i + 1]), v);
    }
    return v;
}

template <class T>
inline T Atan(T x) {
    const T a = Abs(x);
    const AtanReduction<T> r = ReduceAtan(a);
    const T hi = PickCentre(r, c::kAtanCentreHi);
    const T lo = PickCentre(r, c::kAtanCentreLo);
    const T u = r.reduced;
    const T y = CopySign(hi - ((u * AtanSeries(u) - lo) - u), x);
    return Select(Or<T>(Less(a, Splat<T>(kTinyArgument)), IsNan(x)), x + 0.0 * x, y);
}

template <class T>
inline T Atan2(T y, T x) {
    const T ax = Abs(x);
    const T ay = Abs(y);
    const T t = ay / ax;
    const AtanReduction<T> r = ReduceAtan(t);
    const MaskOf<T> left = SignBitSet(x);
    const T hi = Select(left, PickCentre(r, c::kPiMinusCentreHi), PickCentre(r, c::kAtanCentreHi));
    const T lo = Select(left, PickCentre(r, c::kPiMinusCentreLo), PickCentre(r, c::kAtanCentreLo));
    const T u = Select(left, -r.reduced, r.reduced);

    // t is |y/x| rounded; its error e adds e / (1 + t^2) to the angle. Compute it exactly on
    // |x| and |y| scaled by a power of two towards 1, where t is neither tiny nor huge.
    const BitsOf<T> larger = ToBits(Select(Less(ax, ay), ay, ax)) >> 52;
    BitsOf<T> field = 2045 - larger;
    field = SelectBits<T>(AsMask<T>(field < 1), BitsOf<T>{} + 1, field);
    const T scale = FromBits<T>(field << 52);
    const T xs = ax * scale;
    const T ys = ay * scale;
    const Exact<T> product = ExactProduct(t, xs);
    const T error = ((ys - product.head) - product.tail) / xs;
    const MaskOf<T> correctable = And<T>(Less(Splat<T>(0x1p-900), t), Less(t, Splat<T>(0x1p60)));
    T correction = Select(correctable, error / (1.0 + t * t), Splat<T>(0.0));
    correction = Select(left, -correction, correction);

    T angle = hi - (((u * AtanSeries(u) - lo) - correction) - u);
    // Both infinite: the diagonal.
    const MaskOf<T> diagonal =
        And<T>(Equal(ax, Splat<T>(kInfinity)), Equal(ay, Splat<T>(kInfinity)));
    angle = Select(diagonal,
                   Select(left, Splat<T>(c::kPiMinusCentreHi[2]), Splat<T>(c::kAtanCentreHi[2])),
                   angle);
    // y = 0: 0 to the right (x = +0 too), pi to the left (x = -0 too).
    angle = Select(Equal(ay, Splat<T>(0.0)),
                   Select(left, Splat<T>(c::kPiMinusCentreHi[0]), Splat<T>(0.0)), angle);
    angle = CopySign(angle, y);
    return Select(Or<T>(IsNan(x), IsNan(y)), x + y, angle);
}

template <class T>
inline T Tanh(T x) {
    const T a = Abs(x);
    // |x| < 0.55: the odd polynomial.
    const T z = x * x;
    const T small = x + x * (z * Polynomial(z, c::kTanh));
    // Above: (1 - w) / (1 + w), w = e^-2|x| as a head and tail, divided in double-double so
    // that only the last addition rounds.
    const ExpParts<T> e = ExpReduced(Select(Less(a, Splat<T>(22.0)), -2.0 * a, Splat<T>(-44.0)));
    const T power = PowerOfTwo<T>(e.k);
    const T wHead = e.head * power;
    const T wTail = e.tail * power;
    const T nHead = 1.0 - wHead;
    const T nTail = ((1.0 - nHead) - wHead) - wTail;
    const T dHead = 1.0 + wHead;
    const T dTail = ((1.0 - dHead) + wHead) + wTail;
    const T q = nHead / dHead;
    const Exact<T> qd = ExactProduct(q, dHead);
    const T remainder = (((nHead - qd.head) - qd.tail) + nTail) - q * dTail;
    const T large = CopySign(q + remainder / dHead, x);
    T y = Select(Less(a, Splat<T>(0.55)), small, large);
    // Past 22, 1 - tanh |x| < 2^-62.
    y = Select(LessEqual(Splat<T>(22.0), a), CopySign(Splat<T>(1.0), x), y);
    return Select(Or<T>(Less(a, Splat<T>(kTinyArgument)), IsNan(x)), x + 0.0 * x, y);
}

}  // namespace detail

// The scalar functions and their 2-, 4- and 8-lane forms: every lane gives the scalar's bits.
inline double sin(double x) {
    return detail::SinOrCos<false>(x);
}
inline Vec2 sin(Vec2 x) {
    return detail::SinOrCos<false>(x);
}
inline Vec4 sin(Vec4 x) {
    return detail::SinOrCos<false>(x);
}
inline Vec8 sin(Vec8 x) {
    return detail::SinOrCos<false>(x);
}
inline double cos(double x) {
    return detail::SinOrCos<true>(x);
}
inline Vec2 cos(Vec2 x) {
    return detail::SinOrCos<true>(x);
}
inline Vec4 cos(Vec4 x) {
    return detail::SinOrCos<true>(x);
}
inline Vec8 cos(Vec8 x) {
    return detail::SinOrCos<true>(x);
}
// Both at once, for an angle whose sine and cosine are both needed: half the work of the two.
inline detail::SineCosine<double> sincos(double x) {
    return detail::SinAndCos(x);
}
inline detail::SineCosine<Vec2> sincos(Vec2 x) {
    return detail::SinAndCos(x);
}
inline detail::SineCosine<Vec4> sincos(Vec4 x) {
    return detail::SinAndCos(x);
}
inline detail::SineCosine<Vec8> sincos(Vec8 x) {
    return detail::SinAndCos(x);
}
inline double exp(double x) {
    return detail::Exp(x);
}
inline Vec2 exp(Vec2 x) {
    return detail::Exp(x);
}
inline Vec4 exp(Vec4 x) {
    return detail::Exp(x);
}
inline Vec8 exp(Vec8 x) {
    return detail::Exp(x);
}
inline double log(double x) {
    return detail::Log(x);
}
inline Vec2 log(Vec2 x) {
    return detail::Log(x);
}
inline Vec4 log(Vec4 x) {
    return detail::Log(x);
}
inline Vec8 log(Vec8 x) {
    return detail::Log(x);
}
inline double atan(double x) {
    return detail::Atan(x);
}
inline Vec2 atan(Vec2 x) {
    return detail::Atan(x);
}
inline Vec4 atan(Vec4 x) {
    return detail::Atan(x);
}
inline Vec8 atan(Vec8 x) {
    return detail::Atan(x);
}
inline double atan2(double y, double x) {
    return detail::Atan2(y, x);
}
inline Vec2 atan2(Vec2 y, Vec2 x) {
    return detail::Atan2(y, x);
}
inline Vec4 atan2(Vec4 y, Vec4 x) {
    return detail::Atan2(y, x);
}
inline Vec8 atan2(Vec8 y, Vec8 x) {
    return detail::Atan2(y, x);
}
inline double tanh(double x) {
    return detail::Tanh(x);
}
inline Vec2 tanh(Vec2 x) {
    return detail::Tanh(x);
}
inline Vec4 tanh(Vec4 x) {
    return detail::Tanh(x);
}
inline Vec8 tanh(Vec8 x) {
    return detail::Tanh(x);
}

}  // namespace quelbex::elementary::inline QUELBEX_LANES_TARGET
