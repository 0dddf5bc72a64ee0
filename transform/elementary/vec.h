// Lanes of doubles as GCC and clang vector types: arithmetic on them is lane by lane, with the
// same IEEE operation as on a plain double, so a lane gives a plain double's bits.
#pragma once

#include <cstdint>
#include <type_traits>

// A file compiled for a wider instruction set names it here (see transform/lanes.h), so that the
// functions it instantiates never stand in for the baseline's copies at link time.
#ifndef QUELBEX_LANES_TARGET
#define QUELBEX_LANES_TARGET baseline
#endif

namespace quelbex::elementary {

using Vec2 = double __attribute__((vector_size(16)));
using Vec4 = double __attribute__((vector_size(32)));
// The bit patterns of the lanes, and the masks that comparisons give (all ones where true).
using Vec2Bits = std::int64_t __attribute__((vector_size(16)));
using Vec4Bits = std::int64_t __attribute__((vector_size(32)));

// Everything below is code (operators, members), which a file compiled for a wider instruction
// set must not share with the baseline: in that set's namespace.
inline namespace QUELBEX_LANES_TARGET {

// Two vectors as one of twice the lanes: every operation is done on both halves, written one
// after the other, so that the two halves' instructions interleave and neither waits on its own
// results. (A vector type of 64 bytes would do the same on paper, but without AVX-512 the
// compilers take its comparisons and integer operations apart lane by lane.)
template <class V>
struct Twice {
    using Element = std::remove_cvref_t<decltype(V{}[0])>;
    static constexpr int kHalf = sizeof(V) / sizeof(Element);

    V Low, High;

    Element operator[](int i) const { return i < kHalf ? Low[i] : High[i - kHalf]; }
    void Set(int i, Element value) {
        if (i < kHalf) {
            Low[i] = value;
        } else {
            High[i - kHalf] = value;
        }
    }
};

template <class S>
concept Scalar = std::is_arithmetic_v<S>;

#define QUELBEX_TWICE_OPERATOR(op)                                                \
    template <class V>                                                            \
    inline auto operator op(Twice<V> a, Twice<V> b) {                             \
        return Twice<decltype(a.Low op b.Low)>{a.Low op b.Low, a.High op b.High}; \
    }                                                                             \
    template <class V, Scalar S>                                                  \
    inline auto operator op(Twice<V> a, S b) {                                    \
        return Twice<decltype(a.Low op b)>{a.Low op b, a.High op b};              \
    }                                                                             \
    template <class V, Scalar S>                                                  \
    inline auto operator op(S a, Twice<V> b) {                                    \
        return Twice<decltype(a op b.Low)>{a op b.Low, a op b.High};              \
    }
QUELBEX_TWICE_OPERATOR(+)
QUELBEX_TWICE_OPERATOR(-)
QUELBEX_TWICE_OPERATOR(*)
QUELBEX_TWICE_OPERATOR(/)
QUELBEX_TWICE_OPERATOR(&)
QUELBEX_TWICE_OPERATOR(|)
QUELBEX_TWICE_OPERATOR(^)
QUELBEX_TWICE_OPERATOR(<<)
QUELBEX_TWICE_OPERATOR(>>)
QUELBEX_TWICE_OPERATOR(<)
QUELBEX_TWICE_OPERATOR(<=)
QUELBEX_TWICE_OPERATOR(>)
QUELBEX_TWICE_OPERATOR(>=)
QUELBEX_TWICE_OPERATOR(==)
QUELBEX_TWICE_OPERATOR(!=)
#undef QUELBEX_TWICE_OPERATOR

template <class V>
inline Twice<V> operator-(Twice<V> a) {
    return {-a.Low, -a.High};
}
template <class V>
inline Twice<V> operator~(Twice<V> a) {
    return {~a.Low, ~a.High};
}

// Eight lanes: two sets of four.
using Vec8 = Twice<Vec4>;
using Vec8Bits = Twice<Vec4Bits>;

// Sets lane i of a vector or of a Twice.
template <class V, class Element>
inline void SetLane(V& v, int i, Element value) {
    if constexpr (requires { v.Set(i, value); }) {
        v.Set(i, value);
    } else {
        v[i] = value;
    }
}

}  // namespace QUELBEX_LANES_TARGET
}  // namespace quelbex::elementary
