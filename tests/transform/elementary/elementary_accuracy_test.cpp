// The elementary functions against MPFR's correctly rounded values over a million arguments:
// the ranges the conversion chain meets, and the rest of the double domain.
#include <gmp.h>
#include <mpfr.h>

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "transform/elementary/elementary.h"

namespace quelbex::elementary {
namespace {

// Enough beyond a double's 53 bits to tell errors of a tenth of an ulp.
constexpr mpfr_prec_t kReferenceBits = 72;

// |computed - exact| in units of the last place of the exact value, as a double would hold it
// (subnormals included).
double UlpError(double computed, const mpfr_t exact) {
    if (mpfr_nan_p(exact)) {
        return std::isnan(computed) ? 0 : INFINITY;
    }
    // Past the largest double, the correctly rounded result is infinite.
    if (mpfr_inf_p(exact) || mpfr_zero_p(exact) || std::isinf(computed)) {
        return computed == mpfr_get_d(exact, MPFR_RNDN) ? 0 : INFINITY;
    }
    mpfr_t difference;
    mpfr_init2(difference, 2 * kReferenceBits + 1100);
    mpfr_sub_d(difference, exact, computed, MPFR_RNDN);
    const long unitExponent = std::max<long>(mpfr_get_exp(exact) - 53, -1074);
    mpfr_mul_2si(difference, difference, -unitExponent, MPFR_RNDN);
    const double error = std::abs(mpfr_get_d(difference, MPFR_RNDN));
    mpfr_clear(difference);
    return error;
}

using Reference = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);

struct Worst {
    double error = 0;
    double x = 0;
};

enum class Spread { kUniform, kLogarithmic };

// The worst error of `f` over `count` arguments drawn in [low, high] (or +-[low, high] spread
// logarithmically).
template <class F>
Worst WorstError(F f, Reference reference, double low, double high, Spread spread, int count) {
    std::mt19937_64 random(20261217);
    std::uniform_real_distribution<double> uniform(low, high);
    std::uniform_real_distribution<double> exponent(std::log2(low), std::log2(high));
    mpfr_t x;
    mpfr_t y;
    mpfr_init2(x, 53);
    mpfr_init2(y, kReferenceBits);
    Worst worst;
    for (int i = 0; i < count; ++i) {
        double a = uniform(random);
        if (spread == Spread::kLogarithmic) {
            a = std::exp2(exponent(random));
            a = (random() & 1) != 0 ? -a : a;
        }
        mpfr_set_d(x, a, MPFR_RNDN);
        reference(y, x, MPFR_RNDN);
        const double error = UlpError(f(a), y);
        if (!(error <= worst.error)) {
            worst = {error, a};
        }
    }
    mpfr_clear(x);
    mpfr_clear(y);
    return worst;
}

int AbsoluteLog(mpfr_ptr y, mpfr_srcptr x, mpfr_rnd_t rounding) {
    mpfr_t a;
    mpfr_init2(a, 53);
    mpfr_abs(a, x, rounding);
    const int inexact = mpfr_log(y, a, rounding);
    mpfr_clear(a);
    return inexact;
}

struct Range {
    std::string name;
    double (*function)(double);
    Reference reference;
    double low;
    double high;
    Spread spread;
    int count;
};

double Sin(double x) {
    return sin(x);
}
double Cos(double x) {
    return cos(x);
}
double Exp(double x) {
    return exp(x);
}
double Log(double x) {
    return log(x);
}
double LogOfAbs(double x) {
    return log(std::abs(x));
}
double Atan(double x) {
    return atan(x);
}
double Tanh(double x) {
    return tanh(x);
}

TEST(ElementaryAccuracy, WorstErrorOverAMillionArgumentsIsBelowOneUlp) {
    const Range ranges[] = {
        // The chain's: angles in radians, exp and log of its ratios, atan of its tangents.
        {"sin", Sin, mpfr_sin, -4, 4, Spread::kUniform, 110000},
        {"sin", Sin, mpfr_sin, 0x1p-30, 0x1p1000, Spread::kLogarithmic, 40000},
        {"cos", Cos, mpfr_cos, -4, 4, Spread::kUniform, 110000},
        {"cos", Cos, mpfr_cos, 0x1p-30, 0x1p1000, Spread::kLogarithmic, 40000},
        {"exp", Exp, mpfr_exp, -3, 3, Spread::kUniform, 100000},
        {"exp", Exp, mpfr_exp, -746, 710, Spread::kUniform, 50000},
        {"log", Log, mpfr_log, 0.5, 2, Spread::kUniform, 100000},
        {"log", Log, mpfr_log, 0.999, 1.001, Spread::kUniform, 30000},
        {"log", LogOfAbs, AbsoluteLog, 0x1p-1070, 0x1p1020, Spread::kLogarithmic, 40000},
        {"atan", Atan, mpfr_atan, -4, 4, Spread::kUniform, 100000},
        {"atan", Atan, mpfr_atan, 0x1p-30, 0x1p80, Spread::kLogarithmic, 40000},
        {"tanh", Tanh, mpfr_tanh, -3, 3, Spread::kUniform, 80000},
        {"tanh", Tanh, mpfr_tanh, 0x1p-30, 30, Spread::kLogarithmic, 40000},
    };
    for (const Range& r : ranges) {
        const Worst worst = WorstError(r.function, r.reference, r.low, r.high, r.spread, r.count);
        EXPECT_LT(worst.error, 1.0) << r.name << " at " << std::hexfloat << worst.x;
    }

    // atan2 over the four quadrants, with |y/x| from 2^-60 to 2^60.
    std::mt19937_64 random(1217);
    std::uniform_real_distribution<double> coordinate(-3, 3);
    std::uniform_int_distribution<int> scale(-60, 60);
    mpfr_t x;
    mpfr_t y;
    mpfr_t angle;
    mpfr_init2(x, 53);
    mpfr_init2(y, 53);
    mpfr_init2(angle, kReferenceBits);
    Worst worst;
    double worstY = 0;
    for (int i = 0; i < 120000; ++i) {
        const double b = coordinate(random);
        const double a = std::ldexp(coordinate(random), i % 2 == 0 ? 0 : scale(random));
        mpfr_set_d(x, b, MPFR_RNDN);
        mpfr_set_d(y, a, MPFR_RNDN);
        mpfr_atan2(angle, y, x, MPFR_RNDN);
        const double error = UlpError(atan2(a, b), angle);
        if (!(error <= worst.error)) {
            worst = {error, b};
            worstY = a;
        }
    }
    mpfr_clear(x);
    mpfr_clear(y);
    mpfr_clear(angle);
    EXPECT_LT(worst.error, 1.0) << "atan2 at " << std::hexfloat << worstY << ", " << worst.x;
}

}  // namespace
}  // namespace quelbex::elementary
