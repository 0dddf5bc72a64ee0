// tan, sinh, cosh, asinh and atanh for the UTM formulas, built on the functions and kernels of
// elementary.h: the same bits everywhere like them, but composed rather than fitted, so their
// error is bounded by the accuracy test at 2 ulp rather than 1. Scalar only.
#pragma once

#include <cmath>

#include "transform/elementary/elementary.h"

namespace quelbex::elementary::inline QUELBEX_LANES_TARGET {

namespace detail {

template <class T>
inline T TanOfReduced(const Reduced<T>& reduced) {
    const T s = SinKernel(reduced.head, reduced.tail);
    const T co = CosKernel(reduced.head, reduced.tail);
    return Select(NonZero<T>(reduced.quadrant & 1), -co / s, s / co);
}

template <class T>
inline T Tan(T x) {
    const T a = Abs(x);
    const MaskOf<T> huge = LessEqual(Splat<T>(kHugeArgument), a);
    T y = TanOfReduced(ReduceMedium(Select(huge, Splat<T>(0.0), x)));
    y = Select(Less(a, Splat<T>(kTinyArgument)), x, y);
    const MaskOf<T> slow = And<T>(huge, Less(a, Splat<T>(kInfinity)));
    if (Any<T>(slow)) [[unlikely]] {
        if constexpr (kIsScalar<T>) {
            y = TanOfReduced(ReduceHugeScalar(x));
        } else {
            y = HugeLanes(x, slow, y, [](double lane) { return Tan(lane); });
        }
    }
    return Select(Or<T>(IsNan(x), Equal(a, Splat<T>(kInfinity))), x - x, y);
}

// sinh x = x + x^3/3! + ... on |x| < 1: Taylor's coefficients 1/(2n+1)!, to x^23.
template <class T>
inline T SinhSeries(T x) {
    constexpr double c[] = {1.0 / 6,
                            1.0 / 120,
                            1.0 / 5040,
                            1.0 / 362880,
                            1.0 / 39916800,
                            1.0 / 6227020800,
                            1.0 / 1307674368000,
                            1.0 / 355687428096000,
                            1.0 / 121645100408832000,
                            1.0 / 51090942171709440000.0,
                            1.0 / 25852016738884976640000.0};
    const T z = x * x;
    return x + x * (z * Polynomial(z, c));
}

template <class T>
inline T Sinh(T x) {
    const T a = Abs(x);
    // Past 709.78 e^|x| overflows while sinh does not yet: e^(|x|/2) squared.
    const T half = Exp(0.5 * a);
    const T e = Exp(a);
    const T large = Select(Less(a, Splat<T>(709.0)), 0.5 * (e - 1.0 / e), (0.5 * half) * half);
    const T y = Select(Less(a, Splat<T>(1.0)), SinhSeries(a), large);
    return Select(IsNan(x), x + x, CopySign(y, x));
}

template <class T>
inline T Cosh(T x) {
    const T a = Abs(x);
    const T half = Exp(0.5 * a);
    const T e = Exp(a);
    const T y = Select(Less(a, Splat<T>(709.0)), 0.5 * (e + 1.0 / e), (0.5 * half) * half);
    return Select(IsNan(x), x + x, y);
}

// log(1 + u) with the rounding of 1 + u put back (Goldberg), u > -1.
template <class T>
inline T Log1p(T u) {
    const T w = 1.0 + u;
    const T correction = (u - (w - 1.0)) / w;
    return Select(Equal(w, Splat<T>(1.0)), u, Log(w) + correction);
}

}  // namespace detail

inline double tan(double x) {
    return detail::Tan(x);
}
inline double sinh(double x) {
    return detail::Sinh(x);
}
inline double cosh(double x) {
    return detail::Cosh(x);
}

inline double asinh(double x) {
    using detail::Log, detail::Log1p;
    const double a = detail::Abs(x);
    double y;
    if (a == detail::kInfinity) {
        return x;
    } else if (!(a >= 0x1p-27)) {
        return x + x * 0.0;  // tiny or NaN
    } else if (a > 0x1p28) {
        y = Log(a) + 0x1.62e42fefa39efp-1;  // ln 2
    } else if (a >= 2) {
        y = Log(2 * a + 1 / (std::sqrt(a * a + 1) + a));
    } else {
        y = Log1p(a + a * a / (1 + std::sqrt(1 + a * a)));
    }
    return detail::CopySign(y, x);
}

inline double atanh(double x) {
    using detail::Log1p;
    const double a = detail::Abs(x);
    if (!(a >= 0x1p-28)) {
        return x + x * 0.0;  // tiny or NaN
    }
    if (a >= 1) {
        return a == 1 ? x / 0.0 : (x - x) / 0.0;
    }
    const double t = a + a;
    const double y = a < 0.5 ? 0.5 * Log1p(t + t * a / (1 - a)) : 0.5 * Log1p(t / (1 - a));
    return detail::CopySign(y, x);
}

}  // namespace quelbex::elementary::inline QUELBEX_LANES_TARGET
