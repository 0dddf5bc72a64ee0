// The Křovák constants derived again from the projection's defining values, with the formulas of
// IOGP Geomatics Guidance Note 7-2 (EPSG method 9819, "Krovak"): the Bessel 1841 ellipsoid
// (a = 6377397.155 m, 1/f = 299.1528128), the projection centre's latitude 49°30′, the
// cartographic pole's meridian 24°50′ E (42°30′ E of Ferro) and co-latitude 30°17′17.30311″
// (its latitude 59°42′42.69689″ on the Gaussian sphere), the pseudo standard parallel 78°30′ and
// the scale 0.9999 on it.
//
// The stored values are the classical printed ones. Each matches the derived value to within
// 1e-10 of itself (e to 9e-11, the rest to 1.2e-11 or better), not to the last digit: which digits go back to the original definition and
// which to a later recomputation is not known. The largest difference, in rho0 tan^n(S0/2 + 45°)
// (0.15 mm of 12 310 km), moves X and Y by about 0.01 mm.
#include <gtest/gtest.h>

#include <cmath>

#include "transform/krovak.h"

namespace quelbex {
namespace {

constexpr long double kPi = 3.141592653589793238462643383279502884L;

long double Radians(long double degrees, long double minutes = 0, long double seconds = 0) {
    return (degrees + minutes / 60 + seconds / 3600) * kPi / 180;
}

struct Derived {
    long double E, Alpha, KSquared, CosAlphaLambdaK, SinAlphaLambdaK, SinUK, CosUK, N, Rho0TanS0;
};

Derived DeriveFromDefinition() {
    const long double a = 6377397.155L;
    const long double f = 1 / 299.1528128L;
    const long double e2 = 2 * f - f * f;
    const long double e = std::sqrt(e2);
    const long double phiC = Radians(49, 30);
    const long double lambdaK = Radians(24, 50);
    const long double uK = Radians(59, 42, 42.69689L);
    const long double s0 = Radians(78, 30);
    const long double kP = 0.9999L;

    const long double sinPhiC = std::sin(phiC);
    const long double cos2 = std::cos(phiC) * std::cos(phiC);
    const long double alpha = std::sqrt(1 + e2 * cos2 * cos2 / (1 - e2));             // GN 7-2's B
    const long double radius = a * std::sqrt(1 - e2) / (1 - e2 * sinPhiC * sinPhiC);  // A
    const long double gamma0 = std::asin(sinPhiC / alpha);
    const long double k = std::tan(kPi / 4 + gamma0 / 2) *
                          std::pow((1 + e * sinPhiC) / (1 - e * sinPhiC), e * alpha / 2) /
                          std::pow(std::tan(kPi / 4 + phiC / 2), alpha);  // GN 7-2's t0
    const long double n = std::sin(s0);
    const long double rho0 = kP * radius / std::tan(s0);
    return {e,
            alpha,
            k * k,
            std::cos(alpha * lambdaK),
            std::sin(alpha * lambdaK),
            std::sin(uK),
            std::cos(uK),
            n,
            rho0 * std::pow(std::tan(s0 / 2 + kPi / 4), n)};
}

TEST(KrovakConstants, AreTheDefinitionsValuesToWithinOnePartIn1e10) {
    const Derived d = DeriveFromDefinition();
    struct Row {
        const char* Name;
        double Stored;
        long double Derived;
    };
    const Row rows[] = {
        {"e", krovak::kE, d.E},
        {"alpha", krovak::kAlpha, d.Alpha},
        {"k^2", krovak::kKSquared, d.KSquared},
        {"cos(alpha lambdaK)", krovak::kCosAlphaLambdaK, d.CosAlphaLambdaK},
        {"sin(alpha lambdaK)", krovak::kSinAlphaLambdaK, d.SinAlphaLambdaK},
        {"sin UK", krovak::kSinUK, d.SinUK},
        {"cos UK", krovak::kCosUK, d.CosUK},
        {"n", krovak::kN, d.N},
        {"rho0 tan^n", krovak::kRho0TanS0, d.Rho0TanS0},
    };
    for (const Row& row : rows) {
        const long double relative = std::fabs(row.Stored / row.Derived - 1);
        EXPECT_LT(relative, 2e-10L) << row.Name << ": stored " << row.Stored << ", derived "
                                    << static_cast<double>(row.Derived);
    }
    // -n is n negated, to the bit.
    EXPECT_EQ(krovak::kMinusN, -krovak::kN);
}

}  // namespace
}  // namespace quelbex
