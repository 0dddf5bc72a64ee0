// The 80-bit extended format of x86 (64-bit significand, round to nearest, ties to even),
// computed with integers, so that every platform gets the same bits: the compilers' own
// `long double` is 80-bit on x86 but a 128-bit type on wasm32.
#pragma once

#include <cstdint>
#include <string>

namespace quelbex {

class Extended {
  public:
    constexpr Extended() = default;  // +0
    // Exact: every double is an extended value.
    Extended(double value);  // NOLINT(google-explicit-constructor): as `long double` would be

    // significand x 2^exponent; `significand` has its top bit set.
    static constexpr Extended FromParts(bool negative, std::uint64_t significand, int exponent) {
        Extended e;
        e.kind_ = Kind::Finite;
        e.negative_ = negative;
        e.significand_ = significand;
        e.exponent_ = exponent;
        return e;
    }

    // Rounded to nearest, ties to even, into double's range and subnormals.
    double ToDouble() const;

    bool IsNaN() const { return kind_ == Kind::NaN; }
    bool IsInfinite() const { return kind_ == Kind::Infinite; }
    bool IsZero() const { return kind_ == Kind::Zero; }
    bool SignBit() const { return negative_; }
    std::uint64_t Significand() const { return significand_; }
    int Exponent() const { return exponent_; }

    friend Extended operator+(const Extended& a, const Extended& b);
    friend Extended operator-(const Extended& a, const Extended& b);
    friend Extended operator*(const Extended& a, const Extended& b);
    friend Extended operator-(Extended a) {
        a.negative_ = !a.negative_;
        return a;
    }

  private:
    enum class Kind : std::uint8_t { Zero, Finite, Infinite, NaN };

    static Extended Rounded(bool negative, unsigned __int128 magnitude, int exponent);
    static Extended Special(Kind kind, bool negative);

    // The exponent is an int, wider than the format's 15 bits: sums and products of values in
    // double's range, which is all this program forms, stay far inside the 80-bit range, so its
    // overflow and its subnormals are never reached and are not modelled.
    std::uint64_t significand_ = 0;
    int exponent_ = 0;
    bool negative_ = false;
    Kind kind_ = Kind::Zero;
};

// |value| = Digits x 10^-Scale exactly (Scale >= 0): the value is a dyadic rational, so its
// decimal expansion ends. Digits has no leading zeros ("0" for zero). For finite values.
struct ExactDecimal {
    std::string Digits;
    int Scale = 0;
};
ExactDecimal ExpandDecimal(const Extended& value);

}  // namespace quelbex
