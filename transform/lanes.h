// The number types the chain's stages are written over: double for one point, Lanes for four or
// eight points side by side. Each lane gets exactly the operations a plain double would (IEEE +,
// -, *, / and sqrt are correctly rounded per lane, and nothing is contracted into a fused
// multiply-add), so a lane's results are bit-identical to a single run whatever the other lanes
// hold, while the chains share the vector instructions. Eight lanes are two sets of four whose
// instructions interleave: a chain of four alone waits on its own results much of the time.
//
// The elementary functions of both types are here, one small function each, so that the chain
// takes them from one place.
//
// QUELBEX_LANES_TARGET names the instruction set the including file is compiled for: a file
// built with wider vector instructions (see lane_chain.h) sets it, so that nothing it
// instantiates over these types can stand in for the baseline's copy at link time.
#pragma once

#include <cmath>

#if defined(__SSE2__)
#include <immintrin.h>
#elif defined(__wasm_simd128__)
#include <wasm_simd128.h>
#endif

#include "transform/elementary/elementary.h"

namespace quelbex {

// The GCC/Clang vector type of eight doubles.
using Vec8 = elementary::Vec8;

inline namespace QUELBEX_LANES_TARGET {

inline double Sin(double x) {
    return elementary::sin(x);
}
inline double Cos(double x) {
    return elementary::cos(x);
}
// The sine and cosine of one angle, computed together; the same bits as Sin and Cos.
template <class Real>
struct SineCosine {
    Real Sin;
    Real Cos;
};

inline SineCosine<double> SinCos(double x) {
    const auto both = elementary::sincos(x);
    return {both.sin, both.cos};
}
inline double Exp(double x) {
    return elementary::exp(x);
}
inline double Log(double x) {
    return elementary::log(x);
}
inline double Atan(double x) {
    return elementary::atan(x);
}
inline double Atan2(double y, double x) {
    return elementary::atan2(y, x);
}
inline double Tanh(double x) {
    return elementary::tanh(x);
}
inline double Sqrt(double x) {
    return std::sqrt(x);
}
inline double Fabs(double x) {
    return std::fabs(x);
}

// With Real = double the iterations' per-lane conditions are plain bools.
inline bool Both(bool x, bool y) {
    return x && y;
}
inline bool Either(bool x, bool y) {
    return x || y;
}
inline bool All(bool x) {
    return x;
}
inline double Where(bool condition, double whenTrue, double whenFalse) {
    return condition ? whenTrue : whenFalse;
}
inline bool IsNan(double x) {
    return x != x;
}
inline double EachLane(double (*f)(double, double), double a, double b) {
    return f(a, b);
}

// Doubles side by side: a thin wrapper over a vector type (Vec8, eight lanes as two sets of four,
// or Vec4; see lane_chain.cpp for which the chain takes), so that the overloads below are found.
template <class V>
struct Lanes {
    static constexpr int kCount = sizeof(V) / sizeof(double);
    V v;
};
using EightLanes = Lanes<Vec8>;
using FourLanes = Lanes<elementary::Vec4>;

// The comparisons' masks: all ones in a lane where true, zero where false. (The element type of
// a comparison's own result differs between targets: long or long long.)
template <class V>
using MaskOf = elementary::detail::MaskOf<V>;

template <class V>
inline Lanes<V> LanesOf(const double (&values)[Lanes<V>::kCount]) {
    Lanes<V> lanes;
    __builtin_memcpy(&lanes.v, values, sizeof lanes.v);
    return lanes;
}
template <class V>
inline Lanes<V> Broadcast(double x) {
    return {V{} + x};
}

template <class V>
inline Lanes<V> operator+(Lanes<V> x, Lanes<V> y) {
    return {x.v + y.v};
}
template <class V>
inline Lanes<V> operator-(Lanes<V> x, Lanes<V> y) {
    return {x.v - y.v};
}
template <class V>
inline Lanes<V> operator*(Lanes<V> x, Lanes<V> y) {
    return {x.v * y.v};
}
template <class V>
inline Lanes<V> operator/(Lanes<V> x, Lanes<V> y) {
    return {x.v / y.v};
}
// With a double on either side: the same operation with it in every lane.
template <class V>
inline Lanes<V> operator+(double x, Lanes<V> y) {
    return {x + y.v};
}
template <class V>
inline Lanes<V> operator-(double x, Lanes<V> y) {
    return {x - y.v};
}
template <class V>
inline Lanes<V> operator*(double x, Lanes<V> y) {
    return {x * y.v};
}
template <class V>
inline Lanes<V> operator/(double x, Lanes<V> y) {
    return {x / y.v};
}
template <class V>
inline Lanes<V> operator+(Lanes<V> x, double y) {
    return {x.v + y};
}
template <class V>
inline Lanes<V> operator-(Lanes<V> x, double y) {
    return {x.v - y};
}
template <class V>
inline Lanes<V> operator*(Lanes<V> x, double y) {
    return {x.v * y};
}
template <class V>
inline Lanes<V> operator/(Lanes<V> x, double y) {
    return {x.v / y};
}
template <class V>
inline Lanes<V> operator-(Lanes<V> x) {
    return {-x.v};
}

// The chain's own functions, whose lanes give the scalar's bits whatever the other lanes hold.
template <class V>
inline Lanes<V> Sin(Lanes<V> x) {
    return {elementary::sin(x.v)};
}
template <class V>
inline Lanes<V> Cos(Lanes<V> x) {
    return {elementary::cos(x.v)};
}
template <class V>
inline SineCosine<Lanes<V>> SinCos(Lanes<V> x) {
    const auto both = elementary::sincos(x.v);
    return {{both.sin}, {both.cos}};
}
template <class V>
inline Lanes<V> Exp(Lanes<V> x) {
    return {elementary::exp(x.v)};
}
template <class V>
inline Lanes<V> Log(Lanes<V> x) {
    return {elementary::log(x.v)};
}
template <class V>
inline Lanes<V> Atan(Lanes<V> x) {
    return {elementary::atan(x.v)};
}
template <class V>
inline Lanes<V> Atan2(Lanes<V> y, Lanes<V> x) {
    return {elementary::atan2(y.v, x.v)};
}
template <class V>
inline Lanes<V> Tanh(Lanes<V> x) {
    return {elementary::tanh(x.v)};
}

// sqrt is correctly rounded in every lane: the vector instruction where there is one, which
// rounds each lane exactly as the scalar one does, without taking the lanes apart and back.
template <class V>
inline Lanes<V> Sqrt(Lanes<V> x) {
#if defined(__AVX__)
    using Part = __m256d;
#define QUELBEX_SQRT_PART _mm256_sqrt_pd
#elif defined(__SSE2__)
    using Part = __m128d;
#define QUELBEX_SQRT_PART _mm_sqrt_pd
#elif defined(__wasm_simd128__)
    using Part = v128_t;
#define QUELBEX_SQRT_PART wasm_f64x2_sqrt
#endif
#ifdef QUELBEX_SQRT_PART
    struct Parts {
        Part Of[sizeof(V) / sizeof(Part)];
    };
    Parts parts = __builtin_bit_cast(Parts, x.v);
    for (Part& part : parts.Of) {
        part = QUELBEX_SQRT_PART(part);
    }
#undef QUELBEX_SQRT_PART
    return {__builtin_bit_cast(V, parts)};
#else
    Lanes<V> result;
    for (int i = 0; i < Lanes<V>::kCount; ++i) {
        elementary::SetLane(result.v, i, std::sqrt(x.v[i]));
    }
    return result;
#endif
}

template <class V>
inline Lanes<V> Fabs(Lanes<V> x) {
    constexpr long long kNoSign = 0x7fffffffffffffff;
    return {__builtin_bit_cast(V, __builtin_bit_cast(MaskOf<V>, x.v) & kNoSign)};
}

// A condition per lane, for iterations that stop each lane on its own: a lane that is done keeps
// its value while the others go on, so it sees exactly the steps a plain double would.
template <class V>
struct Flags {
    MaskOf<V> m;
};

template <class V>
inline Flags<V> operator<(Lanes<V> x, double y) {
    return {__builtin_bit_cast(MaskOf<V>, x.v < Broadcast<V>(y).v)};
}
template <class V>
inline Flags<V> operator>(Lanes<V> x, double y) {
    return {__builtin_bit_cast(MaskOf<V>, x.v > Broadcast<V>(y).v)};
}
template <class V>
inline Flags<V> IsNan(Lanes<V> x) {
    return {__builtin_bit_cast(MaskOf<V>, x.v != x.v)};
}
template <class V>
inline Flags<V> Both(Flags<V> x, Flags<V> y) {
    return {x.m & y.m};
}
template <class V>
inline Flags<V> Either(Flags<V> x, Flags<V> y) {
    return {x.m | y.m};
}
template <class V>
inline bool All(Flags<V> x) {
    long long all = -1;
    for (int i = 0; i < Lanes<V>::kCount; ++i) {
        all &= x.m[i];
    }
    return all != 0;
}
template <class V>
inline Lanes<V> Where(Flags<V> condition, Lanes<V> whenTrue, Lanes<V> whenFalse) {
    const MaskOf<V> chosen = (__builtin_bit_cast(MaskOf<V>, whenTrue.v) & condition.m) |
                             (__builtin_bit_cast(MaskOf<V>, whenFalse.v) & ~condition.m);
    return {__builtin_bit_cast(V, chosen)};
}
template <class V>
inline bool Lane(Flags<V> x, int i) {
    return x.m[i] != 0;
}

// f(a, b) of every lane, for what has no lane form (a grid's lookup); f is a plain function, so
// that nothing of it is instantiated per instruction set.
template <class V>
inline Lanes<V> EachLane(double (*f)(double, double), Lanes<V> a, Lanes<V> b) {
    Lanes<V> result;
    for (int i = 0; i < Lanes<V>::kCount; ++i) {
        elementary::SetLane(result.v, i, f(a.v[i], b.v[i]));
    }
    return result;
}

}  // namespace QUELBEX_LANES_TARGET

// The flag type of a Real: bool or Flags.
template <class Real>
using FlagsOf = decltype(Real{} < 0.0);

}  // namespace quelbex
