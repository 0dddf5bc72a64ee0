// The number types the chain's stages are written over: double for one point, FourLanes for
// four points side by side. Each lane gets exactly the operations a plain double would (IEEE +,
// -, *, / and sqrt are correctly rounded per lane, and nothing is contracted into a fused
// multiply-add), so a lane's results are bit-identical to a single run whatever the other lanes
// hold, while the four chains share the vector instructions.
//
// The elementary functions of both types are here, one small function each, so that the chain
// takes them from one place.
//
// QUELBEX_LANES_TARGET names the instruction set the including file is compiled for: a file
// built with wider vector instructions (see four_lane_chain.h) sets it, so that nothing it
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

// The GCC/Clang vector types of four doubles and of their comparison masks.
using Vec4 = elementary::Vec4;
using Mask4 = long long __attribute__((vector_size(32)));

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

// Four doubles; a thin wrapper over Vec4, so that the overloads below are found for it.
struct FourLanes {
    Vec4 v;
};

inline FourLanes LanesOf(const double (&values)[4]) {
    return {Vec4{values[0], values[1], values[2], values[3]}};
}
inline FourLanes Broadcast(double x) {
    return {Vec4{x, x, x, x}};
}

inline FourLanes operator+(FourLanes x, FourLanes y) {
    return {x.v + y.v};
}
inline FourLanes operator-(FourLanes x, FourLanes y) {
    return {x.v - y.v};
}
inline FourLanes operator*(FourLanes x, FourLanes y) {
    return {x.v * y.v};
}
inline FourLanes operator/(FourLanes x, FourLanes y) {
    return {x.v / y.v};
}
inline FourLanes operator+(double x, FourLanes y) {
    return Broadcast(x) + y;
}
inline FourLanes operator-(double x, FourLanes y) {
    return Broadcast(x) - y;
}
inline FourLanes operator*(double x, FourLanes y) {
    return Broadcast(x) * y;
}
inline FourLanes operator/(double x, FourLanes y) {
    return Broadcast(x) / y;
}
inline FourLanes operator+(FourLanes x, double y) {
    return x + Broadcast(y);
}
inline FourLanes operator-(FourLanes x, double y) {
    return x - Broadcast(y);
}
inline FourLanes operator*(FourLanes x, double y) {
    return x * Broadcast(y);
}
inline FourLanes operator/(FourLanes x, double y) {
    return x / Broadcast(y);
}
inline FourLanes operator-(FourLanes x) {
    return {-x.v};
}

// sqrt is correctly rounded in every lane; the rest are the chain's own functions, whose lanes
// give the scalar's bits whatever the other lanes hold.
#define QUELBEX_EACH_LANE(expression) \
    FourLanes result;                 \
    for (int i = 0; i < 4; ++i) {     \
        result.v[i] = (expression);   \
    }                                 \
    return result

inline FourLanes Sin(FourLanes x) {
    return {elementary::sin(x.v)};
}
inline FourLanes Cos(FourLanes x) {
    return {elementary::cos(x.v)};
}
inline SineCosine<FourLanes> SinCos(FourLanes x) {
    const auto both = elementary::sincos(x.v);
    return {{both.sin}, {both.cos}};
}
inline FourLanes Exp(FourLanes x) {
    return {elementary::exp(x.v)};
}
inline FourLanes Log(FourLanes x) {
    return {elementary::log(x.v)};
}
inline FourLanes Atan(FourLanes x) {
    return {elementary::atan(x.v)};
}
inline FourLanes Atan2(FourLanes y, FourLanes x) {
    return {elementary::atan2(y.v, x.v)};
}
inline FourLanes Tanh(FourLanes x) {
    return {elementary::tanh(x.v)};
}
// The vector instruction where there is one: it rounds each lane exactly as the scalar one does,
// without taking the lanes apart and back.
inline FourLanes Sqrt(FourLanes x) {
#if defined(__AVX__)
    return {__builtin_bit_cast(Vec4, _mm256_sqrt_pd(__builtin_bit_cast(__m256d, x.v)))};
#elif defined(__SSE2__)
    struct Halves {
        __m128d Low, High;
    };
    const auto halves = __builtin_bit_cast(Halves, x.v);
    return {__builtin_bit_cast(Vec4, Halves{_mm_sqrt_pd(halves.Low), _mm_sqrt_pd(halves.High)})};
#elif defined(__wasm_simd128__)
    struct Halves {
        v128_t Low, High;
    };
    const auto halves = __builtin_bit_cast(Halves, x.v);
    return {__builtin_bit_cast(Vec4,
                               Halves{wasm_f64x2_sqrt(halves.Low), wasm_f64x2_sqrt(halves.High)})};
#else
    QUELBEX_EACH_LANE(std::sqrt(x.v[i]));
#endif
}

#undef QUELBEX_EACH_LANE

inline FourLanes Fabs(FourLanes x) {
    constexpr long long kNoSign = 0x7fffffffffffffff;
    const Mask4 noSign = {kNoSign, kNoSign, kNoSign, kNoSign};
    return {__builtin_bit_cast(Vec4, __builtin_bit_cast(Mask4, x.v) & noSign)};
}

// A condition per lane, for iterations that stop each lane on its own: a lane that is done keeps
// its value while the others go on, so it sees exactly the steps a plain double would. A lane is
// all ones where true, zero where false.
struct FourFlags {
    Mask4 m;
};

// (The element type of a comparison's result differs between targets: long or long long.)
inline FourFlags operator<(FourLanes x, double y) {
    return {__builtin_bit_cast(Mask4, x.v < Broadcast(y).v)};
}
inline FourFlags operator>(FourLanes x, double y) {
    return {__builtin_bit_cast(Mask4, x.v > Broadcast(y).v)};
}
inline FourFlags Both(FourFlags x, FourFlags y) {
    return {x.m & y.m};
}
inline FourFlags Either(FourFlags x, FourFlags y) {
    return {x.m | y.m};
}
inline bool All(FourFlags x) {
    return (x.m[0] & x.m[1] & x.m[2] & x.m[3]) != 0;
}
inline FourLanes Where(FourFlags condition, FourLanes whenTrue, FourLanes whenFalse) {
    const Mask4 chosen = (__builtin_bit_cast(Mask4, whenTrue.v) & condition.m) |
                         (__builtin_bit_cast(Mask4, whenFalse.v) & ~condition.m);
    return {__builtin_bit_cast(Vec4, chosen)};
}
inline bool Lane(FourFlags x, int i) {
    return x.m[i] != 0;
}

}  // namespace QUELBEX_LANES_TARGET

// The flag type of a Real: bool or FourFlags.
template <class Real>
using FlagsOf = decltype(Real{} < 0.0);

}  // namespace quelbex
