/*
 * Checks scalar functions against tabulated correctly rounded results, then checks the combined
 * and vector forms against those scalars. A table row passes through Call or atan2 to
 * ExpectWithinOneUlp, which demands exact bits for special values and allows a neighbouring double
 * elsewhere. The sincos and lane tests use no table: they demand the scalar function's exact bits,
 * so accuracy shown for the scalar carries over to the vector lanes on the arguments tried. Both
 * draw on kMixedArguments, so a value added there reaches the two tests at once.
 */
#include "transform/elementary/elementary.h"
#include "transform/elementary/more_functions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace quelbex::elementary {
namespace {

// Serve as arguments and as expected results. An expected kNan stands for any NaN, because
// ExpectWithinOneUlp then asks only whether the result is NaN.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

// A failing table row prints its enumerator as a number, from 0 for kSin to 5 for kTanh, so
// reordering the list changes how a trace reads.
enum class Function { kSin, kCos, kExp, kLog, kAtan, kTanh };

// The unqualified names are looked up from inside quelbex::elementary, where the functions under
// test hide the C library's of the same names. Moved out of the namespace, this helper could end
// up testing the C library instead.
double Call(Function f, double x) {
    switch (f) {
        case Function::kSin:
            return sin(x);
        case Function::kCos:
            return cos(x);
        case Function::kExp:
            return exp(x);
        case Function::kLog:
            return log(x);
        case Function::kAtan:
            return atan(x);
        case Function::kTanh:
            return tanh(x);
    }
    // Reached only with a value outside the enumeration. NaN then fails against every expected
    // value that is not itself NaN.
    return kNan;
}

// A double's bits (the builtin: not every C++ library has std::bit_cast).
std::uint64_t Bits(double x) {
    // Comparing bits tells -0.0 from 0.0, which == on doubles does not, and lets two NaNs with
    // identical bits count as equal.
    return __builtin_bit_cast(std::uint64_t, x);
}

// How many doubles lie between two of the same sign (0 for equal bits).
std::int64_t UlpsApart(double a, double b) {
    // Within one sign, the order of IEEE doubles follows that of their bit patterns, so
    // subtracting the integers counts the steps between them, even across a power of two:
    // 0x1.fffffffffffffp-1 and 0x1p+0 are 1 apart. Two negative values both carry the sign bit,
    // which cancels in the difference.
    const auto x = static_cast<std::int64_t>(Bits(a));
    const auto y = static_cast<std::int64_t>(Bits(b));
    return x > y ? x - y : y - x;
}

// Expects the correctly rounded value or a neighbour; specials (NaN, infinities, zeros with
// their signs, and whatever C defines exactly) to the bit.
void ExpectWithinOneUlp(double got, double expected) {
    // NaN comes first because it compares false with everything and would otherwise fall through
    // to the count of steps. Its sign and payload are left free here.
    if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(got)) << got;
    } else if (expected == 0 || std::isinf(expected) || std::abs(expected) == 1) {
        // The test for 0 holds for -0.0 too, and the bits then tell the two apart. An expected 1
        // allows no neighbour: exp(0x1p-60) must be 0x1p+0 itself, and 0x1.0000000000001p+0 would
        // fail.
        EXPECT_EQ(Bits(got), Bits(expected)) << std::hexfloat << got << " for " << expected;
    } else {
        EXPECT_EQ(std::signbit(got), std::signbit(expected));
        // The expected value is itself rounded, by up to half a unit, so accepting its neighbours
        // bounds the true error at about one and a half units in the last place.
        EXPECT_LE(UlpsApart(got, expected), 1) << std::hexfloat << got << " for " << expected;
    }
}

// Finite values are written as hexadecimal floats, which name one double exactly. A decimal
// literal could round to a neighbour, and near a multiple of pi/2 that would change the result
// completely.
struct OneArgumentCase {
    Function function;
    double x;
    double expected;  // correctly rounded, from MPFR
};

// Near multiples of pi/2 (the double nearest 6381956970095103 2^797 is the closest of all to
// one), the switch to the exact reduction at 2^20, exp's overflow and underflow edges and its
// subnormal results, log near 1 and at the reduction's sqrt 2, atan and tanh at the edges of
// their intervals, and the specials. Expected values: MPFR 4.1, correctly rounded.
const OneArgumentCase kOneArgumentCases[] = {
    {Function::kSin, 0x0p+0, 0x0p+0},
    {Function::kSin, -0x0p+0, -0x0p+0},
    {Function::kSin, 0x0.0000000000001p-1022, 0x0.0000000000001p-1022},
    {Function::kSin, -0x1p-1022, -0x1p-1022},
    {Function::kSin, 0x1p-27, 0x1p-27},
    {Function::kSin, 0x1.921fb54442d18p+0, 0x1p+0},
    {Function::kSin, 0x1.921fb54442d18p+1, 0x1.1a62633145c07p-53},
    {Function::kSin, 0x1.2d97c7f3321d2p+2, -0x1p+0},
    {Function::kSin, 0x1.921fb54442d18p+2, -0x1.1a62633145c07p-52},
    {Function::kSin, 0x1.921fb54442d19p+3, 0x1.72cece675d1fdp-50},
    {Function::kSin, 0x1.f6a7a2955385ep+4, -0x1.60fafbfd97309p-50},
    {Function::kSin, 0x1.6ac5b262ca1ffp+849, 0x1p+0},
    {Function::kSin, 0x1p+20, 0x1.526ccb2fc8656p-2},
    {Function::kSin, 0x1.fffffffffffffp+19, 0x1.526ccb2de52a8p-2},
    {Function::kSin, 0x1.0000000000001p+20, 0x1.526ccb338edb1p-2},
    {Function::kSin, 0x1.0f0cf064dd592p+73, -0x1.b453ab76bf397p-1},
    {Function::kSin, -0x1.0f0cf064dd592p+73, 0x1.b453ab76bf397p-1},
    {Function::kSin, 0x1.fffffffffffffp+1023, 0x1.452fc98b34e97p-8},
    {Function::kSin, 0x1.5fdbbe9bba775p+104, 0x1.f205b421f9916p-1},
    {Function::kSin, 0x1.cp+2, 0x1.50608c26d0a08p-1},
    {Function::kSin, -0x1.cp+2, -0x1.50608c26d0a08p-1},
    {Function::kSin, kInf, kNan},
    {Function::kSin, -kInf, kNan},
    {Function::kSin, kNan, kNan},
    {Function::kCos, 0x0p+0, 0x1p+0},
    {Function::kCos, -0x0p+0, 0x1p+0},
    {Function::kCos, 0x0.0000000000001p-1022, 0x1p+0},
    {Function::kCos, 0x1p-27, 0x1p+0},
    {Function::kCos, 0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54},
    {Function::kCos, 0x1.921fb54442d18p+1, -0x1p+0},
    {Function::kCos, 0x1.2d97c7f3321d2p+2, -0x1.a79394c9e8a0ap-53},
    {Function::kCos, 0x1.921fb54442d18p+2, 0x1p+0},
    {Function::kCos, 0x1.6ac5b262ca1ffp+849, -0x1.14ae72e6ba22fp-61},
    {Function::kCos, 0x1p+20, 0x1.e33ada92fe2aep-1},
    {Function::kCos, 0x1.fffffffffffffp+19, 0x1.e33ada9352c61p-1},
    {Function::kCos, 0x1.0f0cf064dd592p+73, 0x1.0be2cef01c8f4p-1},
    {Function::kCos, 0x1.fffffffffffffp+1023, -0x1.fffe62ecfab75p-1},
    {Function::kCos, 0x1.5fdbbe9bba775p+104, -0x1.db4606e292595p-3},
    {Function::kCos, 0x1.0bdf9ee4e9e3ep+3, -0x1.fa32140672ecdp-2},
    {Function::kCos, kInf, kNan},
    {Function::kCos, -kInf, kNan},
    {Function::kCos, kNan, kNan},
    {Function::kExp, 0x0p+0, 0x1p+0},
    {Function::kExp, -0x0p+0, 0x1p+0},
    {Function::kExp, 0x1p-60, 0x1p+0},
    {Function::kExp, -0x1p-60, 0x1p+0},
    {Function::kExp, 0x1p+0, 0x1.5bf0a8b145769p+1},
    {Function::kExp, -0x1p+0, 0x1.78b56362cef38p-2},
    {Function::kExp, 0x1.62e42fefa39efp-1, 0x1p+1},
    {Function::kExp, 0x1.62e42fefa39efp+9, 0x1.fffffffffff2ap+1023},
    {Function::kExp, 0x1.62e42fefa39fp+9, kInf},
    {Function::kExp, 0x1.63p+9, kInf},
    {Function::kExp, -0x1.6232bdd7abcd2p+9, 0x1.000000000007cp-1022},
    {Function::kExp, -0x1.6232bdd7abcd3p+9, 0x0.ffffffffffe7cp-1022},
    {Function::kExp, -0x1.74385446d71c3p+9, 0x0.0000000000001p-1022},
    {Function::kExp, -0x1.74910d52d3051p+9, 0x0.0000000000001p-1022},
    {Function::kExp, -0x1.74910d52d3052p+9, 0x0p+0},
    {Function::kExp, -0x1.75p+9, 0x0p+0},
    {Function::kExp, 0x1.fffffffffffffp+1023, kInf},
    {Function::kExp, kInf, kInf},
    {Function::kExp, -kInf, 0x0p+0},
    {Function::kExp, kNan, kNan},
    {Function::kLog, 0x1p+0, 0x0p+0},
    {Function::kLog, 0x1.0000000000001p+0, 0x1.fffffffffffffp-53},
    {Function::kLog, 0x1.fffffffffffffp-1, -0x1p-53},
    {Function::kLog, 0x1.00000001p+0, 0x1.ffffffffp-33},
    {Function::kLog, 0x1.ffffffcp-1, -0x1.0000001p-27},
    {Function::kLog, 0x1.6a09e667f3bccp+0, 0x1.62e42fefa39eep-2},
    {Function::kLog, 0x1.6a09e667f3bcdp+0, 0x1.62e42fefa39fp-2},
    {Function::kLog, 0x1.6a09e667f3bcep-1, -0x1.62e42fefa39ebp-2},
    {Function::kLog, 0x1p+1, 0x1.62e42fefa39efp-1},
    {Function::kLog, 0x1p-1, -0x1.62e42fefa39efp-1},
    {Function::kLog, 0x1p-1022, -0x1.6232bdd7abcd2p+9},
    {Function::kLog, 0x0.0000000000001p-1022, -0x1.74385446d71c3p+9},
    {Function::kLog, 0x1.fffffffffffffp+1023, 0x1.62e42fefa39efp+9},
    {Function::kLog, 0x1.5bf0a8b145769p+1, 0x1p+0},
    {Function::kLog, 0x0p+0, -kInf},
    {Function::kLog, -0x0p+0, -kInf},
    {Function::kLog, -0x1p+0, kNan},
    {Function::kLog, -0x0.0000000000001p-1022, kNan},
    {Function::kLog, kInf, kInf},
    {Function::kLog, -kInf, kNan},
    {Function::kLog, kNan, kNan},
    {Function::kAtan, 0x0p+0, 0x0p+0},
    {Function::kAtan, -0x0p+0, -0x0p+0},
    {Function::kAtan, 0x0.0000000000001p-1022, 0x0.0000000000001p-1022},
    {Function::kAtan, 0x1p-27, 0x1p-27},
    {Function::kAtan, 0x1.bffffffffffffp-2, 0x1.a64eec3cc23fcp-2},
    {Function::kAtan, 0x1.cp-2, 0x1.a64eec3cc23fdp-2},
    {Function::kAtan, 0x1.6p-1, 0x1.345f01cce37bbp-1},
    {Function::kAtan, 0x1.6p-1, 0x1.345f01cce37bbp-1},
    {Function::kAtan, 0x1.3p+0, 0x1.bde70ed439fe7p-1},
    {Function::kAtan, 0x1.3p+0, 0x1.bde70ed439fe7p-1},
    {Function::kAtan, 0x1.37fffffffffffp+1, 0x1.2e75728833a54p+0},
    {Function::kAtan, 0x1.38p+1, 0x1.2e75728833a54p+0},
    {Function::kAtan, 0x1p+0, 0x1.921fb54442d18p-1},
    {Function::kAtan, -0x1p+0, -0x1.921fb54442d18p-1},
    {Function::kAtan, 0x1p+66, 0x1.921fb54442d18p+0},
    {Function::kAtan, 0x1.7e43c8800759cp+996, 0x1.921fb54442d18p+0},
    {Function::kAtan, -0x1.7e43c8800759cp+996, -0x1.921fb54442d18p+0},
    {Function::kAtan, kInf, 0x1.921fb54442d18p+0},
    {Function::kAtan, -kInf, -0x1.921fb54442d18p+0},
    {Function::kAtan, kNan, kNan},
    {Function::kTanh, 0x0p+0, 0x0p+0},
    {Function::kTanh, -0x0p+0, -0x0p+0},
    {Function::kTanh, 0x0.0000000000001p-1022, 0x0.0000000000001p-1022},
    {Function::kTanh, 0x1p-27, 0x1p-27},
    {Function::kTanh, -0x1p-27, -0x1p-27},
    {Function::kTanh, 0x1.1999999999999p-1, 0x1.00442f6419202p-1},
    {Function::kTanh, 0x1.199999999999ap-1, 0x1.00442f6419203p-1},
    {Function::kTanh, -0x1.199999999999ap-1, -0x1.00442f6419203p-1},
    {Function::kTanh, 0x1p-2, 0x1.f597ea69a1c86p-3},
    {Function::kTanh, 0x1p+0, 0x1.85efab514f394p-1},
    {Function::kTanh, 0x1.4p+2, 0x1.fff419668df11p-1},
    {Function::kTanh, 0x1.3p+4, 0x1.fffffffffffffp-1},
    {Function::kTanh, 0x1.6p+4, 0x1p+0},
    {Function::kTanh, 0x1.6p+4, 0x1p+0},
    {Function::kTanh, 0x1.63p+9, 0x1p+0},
    {Function::kTanh, kInf, 0x1p+0},
    {Function::kTanh, -kInf, -0x1p+0},
    {Function::kTanh, kNan, kNan},
};

TEST(ElementaryFunctions, HardCasesAreWithinOneUlp) {
    for (const OneArgumentCase& c : kOneArgumentCases) {
        // ExpectWithinOneUlp prints only the result and the expected value, so the trace supplies
        // the function number and the argument, in hexadecimal to keep all of its bits.
        SCOPED_TRACE(testing::Message() << "function " << static_cast<int>(c.function) << " of "
                                        << std::hexfloat << c.x);
        // For sin of 0x1.921fb54442d18p+1, the double nearest pi, the expected
        // 0x1.1a62633145c07p-53 is the gap between that double and pi. It is neither 0 nor 1 in
        // size, so the sign and the one-step limit apply, and an argument reduction that knew pi
        // only to double precision would fail.
        ExpectWithinOneUlp(Call(c.function, c.x), c.expected);
    }
}

// The members follow atan2's own argument order, y before x. A row entered the other way round
// would describe the angle mirrored about the diagonal.
struct TwoArgumentCase {
    double y;
    double x;
    double expected;  // correctly rounded, from MPFR 4.1
};

// The four quadrants, signed zeros on both axes, infinities, and quotients that overflow or
// underflow.
const TwoArgumentCase kAtan2Cases[] = {
    {0x1p+0, 0x1p+0, 0x1.921fb54442d18p-1},
    {0x1p+0, -0x1p+0, 0x1.2d97c7f3321d2p+1},
    {-0x1p+0, -0x1p+0, -0x1.2d97c7f3321d2p+1},
    {-0x1p+0, 0x1p+0, -0x1.921fb54442d18p-1},
    {0x0p+0, 0x0p+0, 0x0p+0},
    {0x0p+0, -0x0p+0, 0x1.921fb54442d18p+1},
    {-0x0p+0, 0x0p+0, -0x0p+0},
    {-0x0p+0, -0x0p+0, -0x1.921fb54442d18p+1},
    {0x0p+0, 0x1.8p+1, 0x0p+0},
    {0x0p+0, -0x1.8p+1, 0x1.921fb54442d18p+1},
    {-0x0p+0, -0x1.8p+1, -0x1.921fb54442d18p+1},
    {0x1.8p+1, 0x0p+0, 0x1.921fb54442d18p+0},
    {0x1.8p+1, -0x0p+0, 0x1.921fb54442d18p+0},
    {-0x1.8p+1, 0x0p+0, -0x1.921fb54442d18p+0},
    {kInf, kInf, 0x1.921fb54442d18p-1},
    {kInf, -kInf, 0x1.2d97c7f3321d2p+1},
    {-kInf, kInf, -0x1.921fb54442d18p-1},
    {-kInf, -kInf, -0x1.2d97c7f3321d2p+1},
    {kInf, 0x1p+0, 0x1.921fb54442d18p+0},
    {-kInf, -0x1p+0, -0x1.921fb54442d18p+0},
    {0x1p+0, kInf, 0x0p+0},
    {0x1p+0, -kInf, 0x1.921fb54442d18p+1},
    {-0x1p+0, -kInf, -0x1.921fb54442d18p+1},
    {0x1.56e1fc2f8f359p-997, 0x1.7e43c8800759cp+996, 0x0p+0},
    {0x1.56e1fc2f8f359p-997, -0x1.7e43c8800759cp+996, 0x1.921fb54442d18p+1},
    {0x1.7e43c8800759cp+996, 0x1.56e1fc2f8f359p-997, 0x1.921fb54442d18p+0},
    {-0x1.7e43c8800759cp+996, -0x1.56e1fc2f8f359p-997, -0x1.921fb54442d18p+0},
    {0x0.0000000000001p-1022, 0x1p+0, 0x0.0000000000001p-1022},
    {0x0.0000000000001p-1022, -0x1p+0, 0x1.921fb54442d18p+1},
    {0x1.fffffffffffffp+1023, 0x1.fffffffffffffp+1023, 0x1.921fb54442d18p-1},
    {0x0.0000000000001p-1022, 0x0.0000000000001p-1022, 0x1.921fb54442d18p-1},
    {0x1p+0, 0x1.6a09e667f3bcdp+0, 0x1.3b2028082e8d3p-1},
    {0x1.4p-2, 0x1p+0, 0x1.362773707ebccp-2},
    {0x1.ffp-3, 0x1p+0, 0x1.f4c6678c99372p-3},
    {-0x1.ffp-3, -0x1p+0, -0x1.72d34ecb793e1p+1},
    {kNan, 0x1p+0, kNan},
    {0x1p+0, kNan, kNan},
};

TEST(ElementaryFunctions, Atan2QuadrantsZerosAndInfinities) {
    for (const TwoArgumentCase& c : kAtan2Cases) {
        SCOPED_TRACE(testing::Message() << "atan2(" << std::hexfloat << c.y << ", " << c.x << ")");
        // The sign of a zero y decides the side of the cut: with x = -3, y = +0 expects pi and y =
        // -0 expects -pi. Both go through the one-step branch, where the sign check tells them
        // apart.
        ExpectWithinOneUlp(atan2(c.y, c.x), c.expected);
    }
}

TEST(ElementaryFunctions, ComposedFunctionsKeepCsSpecials) {
    // The results are computed while the array is built, before the loop runs. The -0.0 rows
    // matter for functions composed from others: (exp(x) - exp(-x)) / 2 at -0.0 is (1 - 1) / 2,
    // which loses the minus sign. At 710, exp alone already overflows while sinh, half of it, is
    // still finite; at 711 the half overflows as well.
    const struct {
        double got;
        double expected;
    } cases[] = {
        {tan(-0.0), -0.0},
        {tan(0x1p-1074), 0x1p-1074},
        {sinh(-0.0), -0.0},
        {sinh(-kInf), -kInf},
        {sinh(710.0), 0x1.3e21a464507f9p+1023},
        {cosh(-kInf), kInf},
        {cosh(0.0), 1.0},
        {cosh(711.0), kInf},
        {asinh(-0.0), -0.0},
        {asinh(-kInf), -kInf},
        {atanh(-0.0), -0.0},
        {atanh(1.0), kInf},
        {atanh(-1.0), -kInf},
    };
    for (const auto& c : cases) {
        ExpectWithinOneUlp(c.got, c.expected);
    }
    // Arguments with no real result: the tangent has no limit at infinity, and atanh is real only
    // from -1 to 1, with the infinite ends covered above. A NaN argument has to come through as
    // NaN.
    EXPECT_TRUE(std::isnan(tan(kInf)));
    EXPECT_TRUE(std::isnan(atanh(2.0)));
    EXPECT_TRUE(std::isnan(asinh(kNan)));
}

// Lanes that meet each other's hard cases: NaN beside a normal number, a huge argument (the
// slow reduction) beside a small one, infinities, zeros and subnormals.
const double kMixedArguments[] = {
    0.5, kNan,  1e300, -0.0,  0x1p-1074, 3.0,    -kInf, 2e5, 1e22, -7.25, kInf,
    0.0, -1e-9, 0.75,  710.0, -746.0,    0x1p20, -0.5,  1.0, 22.5, -3e6,  0x1.921fb54442d18p0};

// kLanes has to be the number of lanes in Vec, since it bounds every lane index below and nothing
// in this template ties the two together.
template <class Vec, int kLanes>
void ExpectLanesMatchTheScalar() {
    const std::size_t n = std::size(kMixedArguments);
    // The window slides one place at a time and wraps round the 22 arguments, so each argument
    // visits each lane once, beside its neighbours in the list. With four lanes, start 20 takes
    // the entries 20, 21, 0 and 1.
    for (std::size_t start = 0; start < n; ++start) {
        Vec x{};
        Vec y{};
        for (int i = 0; i < kLanes; ++i) {
            SetLane(x, i, kMixedArguments[(start + i) % n]);
            // A different stride pairs y with other entries than x: at start 0 the x lanes take 0,
            // 1, 2, 3 and the y lanes 1, 4, 7, 10. As 7 and 22 share no factor, each y lane also
            // meets every argument once.
            SetLane(y, i, kMixedArguments[(start * 7 + 3 * i + 1) % n]);
        }
        const auto both = sincos(x);
        // The order has to match the scalar array below, because the index f alone pairs them. The
        // last two entries, 7 and 8, hold the halves of sincos against scalar sin and cos.
        const Vec results[] = {sin(x),  cos(x),      exp(x),   log(x),  atan(x),
                               tanh(x), atan2(y, x), both.sin, both.cos};
        for (int i = 0; i < kLanes; ++i) {
            const double scalar[] = {sin(x[i]),         cos(x[i]),  exp(x[i]),
                                     log(x[i]),         atan(x[i]), tanh(x[i]),
                                     atan2(y[i], x[i]), sin(x[i]),  cos(x[i])};
            for (std::size_t f = 0; f < std::size(scalar); ++f) {
                // No tolerance is given, so a lane may not differ from the scalar even in its last
                // bit. That covers the sign and payload of a NaN and the sign of a zero too.
                EXPECT_EQ(Bits(results[f][i]), Bits(scalar[f]))
                    << "function " << f << ", lane " << i << " of " << kLanes << ", x "
                    << std::hexfloat << x[i] << ", y " << y[i];
            }
        }
    }
}

// sincos is sin and cos computed together: the same bits, from the tiny arguments through the
// quadrant boundaries to the slow reduction and the undefined ones.
TEST(ElementaryFunctions, SincosGivesTheBitsOfSinAndCos) {
    std::vector<double> arguments(std::begin(kMixedArguments), std::end(kMixedArguments));
    // The products are rounded, so each lies near a multiple of pi/2 and its two neighbours help
    // to straddle the boundary. That makes 81 multiples and 243 arguments; k = 0 gives zero and
    // the smallest subnormal of either sign.
    for (int k = -40; k <= 40; ++k) {
        const double nearQuadrant = k * 0x1.921fb54442d18p0;
        arguments.insert(arguments.end(), {nearQuadrant, std::nextafter(nearQuadrant, kInf),
                                           std::nextafter(nearQuadrant, -kInf)});
    }
    // A constant ratio spreads the arguments evenly over the exponents: about 2750 magnitudes,
    // each with both signs. The end at 2^24 lies beyond 2^20, where the exact reduction takes
    // over, so the walk crosses the switch.
    for (double x = 0x1p-30; x < 0x1p24; x *= 1.0137) {
        arguments.insert(arguments.end(), {x, -x});
    }
    for (const double x : arguments) {
        // Runs the scalar form of sincos. Infinite and NaN arguments are among the inputs, so the
        // NaN results must agree in their bits as well.
        const auto both = sincos(x);
        EXPECT_EQ(Bits(both.sin), Bits(sin(x))) << std::hexfloat << x;
        EXPECT_EQ(Bits(both.cos), Bits(cos(x))) << std::hexfloat << x;
    }
}

TEST(ElementaryFunctions, EveryLaneGivesTheScalarBits) {
    // The second template argument repeats the lane count of the first. A new vector width needs
    // its own line here to be held to the scalar bits.
    ExpectLanesMatchTheScalar<Vec2, 2>();
    ExpectLanesMatchTheScalar<Vec4, 4>();
    ExpectLanesMatchTheScalar<Vec8, 8>();
}

}  // namespace
}  // namespace quelbex::elementary
