#include "extended.h"

#include <bit>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace quelbex {

namespace {
using U128 = unsigned __int128;

constexpr int kDoubleFractionBits = 52;
constexpr std::uint64_t kDoubleFractionMask = (std::uint64_t{1} << kDoubleFractionBits) - 1;

// Rounds value / 2^shift to an integer, half to even (shift 1 to 127).
U128 RoundShifted(U128 value, int shift) {
    const U128 one = 1;
    const U128 kept = value >> shift;
    const U128 rest = value & ((one << shift) - 1);
    const U128 half = one << (shift - 1);
    return rest > half || (rest == half && (kept & 1) != 0) ? kept + 1 : kept;
}
}  // namespace

Extended Extended::Special(Kind kind, bool negative) {
    Extended e;
    e.kind_ = kind;
    e.negative_ = negative;
    return e;
}

// __builtin_bit_cast throughout: the libc++ of Debian's emscripten has no std::bit_cast.
Extended::Extended(double value) {
    const auto bits = __builtin_bit_cast(std::uint64_t, value);
    negative_ = (bits >> 63) != 0;
    const int biased = static_cast<int>((bits >> kDoubleFractionBits) & 0x7ff);
    const std::uint64_t fraction = bits & kDoubleFractionMask;
    if (biased == 0x7ff) {
        kind_ = fraction == 0 ? Kind::Infinite : Kind::NaN;
        return;
    }
    if (biased == 0 && fraction == 0) {
        return;  // a zero of either sign
    }
    const std::uint64_t integer =
        biased == 0 ? fraction : fraction | (std::uint64_t{1} << kDoubleFractionBits);
    const int leading = std::countl_zero(integer);
    kind_ = Kind::Finite;
    significand_ = integer << leading;
    exponent_ = (biased == 0 ? -1074 : biased - 1075) - leading;
}

Extended Extended::Rounded(bool negative, U128 magnitude, int exponent) {
    const auto high = static_cast<std::uint64_t>(magnitude >> 64);
    const auto low = static_cast<std::uint64_t>(magnitude);
    const int top = high != 0 ? 127 - std::countl_zero(high) : 63 - std::countl_zero(low);
    if (top <= 63) {
        return FromParts(negative, static_cast<std::uint64_t>(magnitude) << (63 - top),
                         exponent - (63 - top));
    }
    const int shift = top - 63;
    U128 kept = RoundShifted(magnitude, shift);
    int resultExponent = exponent + shift;
    if (kept >> 64 != 0) {  // rounded up to the next power of two
        kept >>= 1;
        ++resultExponent;
    }
    return FromParts(negative, static_cast<std::uint64_t>(kept), resultExponent);
}

double Extended::ToDouble() const {
    const std::uint64_t sign = negative_ ? std::uint64_t{1} << 63 : 0;
    switch (kind_) {
        case Kind::Zero:
            return __builtin_bit_cast(double, sign);
        case Kind::Infinite:
            return __builtin_bit_cast(double, sign | 0x7ff0000000000000);
        case Kind::NaN:
            return __builtin_bit_cast(double, sign | 0x7ff8000000000000);
        case Kind::Finite:
            break;
    }
    const int top = exponent_ + 63;  // 2^top <= |value| < 2^(top + 1)
    std::uint64_t bits = 0;
    if (top >= -1022) {
        U128 kept = RoundShifted(significand_, 11);
        int biased = top + 1023;
        if (kept >> 53 != 0) {
            kept >>= 1;
            ++biased;
        }
        if (biased >= 0x7ff) {
            return __builtin_bit_cast(double, sign | 0x7ff0000000000000);
        }
        bits = static_cast<std::uint64_t>(biased) << kDoubleFractionBits |
               (static_cast<std::uint64_t>(kept) & kDoubleFractionMask);
    } else {
        // In units of the least subnormal, 2^-1074; a carry into bit 52 gives the least normal
        // number's bits, as it should.
        const int shift = -1074 - exponent_;  // more than 11 here
        bits = shift > 64 ? 0 : static_cast<std::uint64_t>(RoundShifted(significand_, shift));
    }
    return __builtin_bit_cast(double, sign | bits);
}

Extended operator+(const Extended& a, const Extended& b) {
    using Kind = Extended::Kind;
    if (a.kind_ == Kind::NaN) {
        return a;
    }
    if (b.kind_ == Kind::NaN) {
        return b;
    }
    if (a.kind_ == Kind::Infinite || b.kind_ == Kind::Infinite) {
        if (a.kind_ == Kind::Infinite && b.kind_ == Kind::Infinite && a.negative_ != b.negative_) {
            return Extended::Special(Kind::NaN, true);  // x86's default NaN is negative
        }
        return a.kind_ == Kind::Infinite ? a : b;
    }
    if (a.kind_ == Kind::Zero) {
        return b.kind_ == Kind::Zero ? Extended::Special(Kind::Zero, a.negative_ && b.negative_)
                                     : b;
    }
    if (b.kind_ == Kind::Zero) {
        return a;
    }
    const bool aLarger =
        a.exponent_ != b.exponent_ ? a.exponent_ > b.exponent_ : a.significand_ >= b.significand_;
    const Extended& large = aLarger ? a : b;
    const Extended& small = aLarger ? b : a;
    // Two bits of headroom above the larger significand, 62 below it for the smaller one; what
    // falls below those is kept as one sticky bit, which decides the rounding as the exact
    // value would (it lies far below the rounding position).
    const U128 one = 1;
    const U128 x = static_cast<U128>(large.significand_) << 62;
    U128 y = static_cast<U128>(small.significand_) << 62;
    const int distance = large.exponent_ - small.exponent_;
    if (distance >= 126) {
        y = 1;
    } else if (distance > 0) {
        const bool lost = (y & ((one << distance) - 1)) != 0;
        y = (y >> distance) | (lost ? 1 : 0);
    }
    if (large.negative_ == small.negative_) {
        return Extended::Rounded(large.negative_, x + y, large.exponent_ - 62);
    }
    const U128 difference = x - y;
    if (difference == 0) {
        return Extended();  // x - x is +0 when rounding to nearest
    }
    return Extended::Rounded(large.negative_, difference, large.exponent_ - 62);
}

Extended operator-(const Extended& a, const Extended& b) {
    if (b.IsNaN() && !a.IsNaN()) {
        return b;  // a NaN operand comes through with its own sign
    }
    return a + -b;
}

Extended operator*(const Extended& a, const Extended& b) {
    using Kind = Extended::Kind;
    if (a.kind_ == Kind::NaN) {
        return a;
    }
    if (b.kind_ == Kind::NaN) {
        return b;
    }
    const bool negative = a.negative_ != b.negative_;
    if (a.kind_ == Kind::Infinite || b.kind_ == Kind::Infinite) {
        if (a.kind_ == Kind::Zero || b.kind_ == Kind::Zero) {
            return Extended::Special(Kind::NaN, true);
        }
        return Extended::Special(Kind::Infinite, negative);
    }
    if (a.kind_ == Kind::Zero || b.kind_ == Kind::Zero) {
        return Extended::Special(Kind::Zero, negative);
    }
    const U128 product = static_cast<U128>(a.significand_) * b.significand_;
    return Extended::Rounded(negative, product, a.exponent_ + b.exponent_);
}

namespace {
// A natural number in base 10^9, least significant limb first.
class DecimalNumber {
  public:
    explicit DecimalNumber(std::uint64_t value) {
        do {
            limbs_.push_back(static_cast<std::uint32_t>(value % kBase));
            value /= kBase;
        } while (value != 0);
    }

    void MultiplyBy(std::uint32_t factor) {
        std::uint64_t carry = 0;
        for (std::uint32_t& limb : limbs_) {
            const std::uint64_t product = std::uint64_t{limb} * factor + carry;
            limb = static_cast<std::uint32_t>(product % kBase);
            carry = product / kBase;
        }
        while (carry != 0) {
            limbs_.push_back(static_cast<std::uint32_t>(carry % kBase));
            carry /= kBase;
        }
    }

    // factor^count, in the largest powers of factor that fit a limb's multiplier.
    void MultiplyByPower(std::uint32_t factor, int count, int perStep) {
        std::uint32_t step = 1;
        for (int i = 0; i < perStep; ++i) {
            step *= factor;
        }
        for (; count >= perStep; count -= perStep) {
            MultiplyBy(step);
        }
        for (; count > 0; --count) {
            MultiplyBy(factor);
        }
    }

    std::string Text() const {
        std::string text = std::to_string(limbs_.back());
        for (auto limb = limbs_.rbegin() + 1; limb != limbs_.rend(); ++limb) {
            const std::string part = std::to_string(*limb);
            text.append(9 - part.size(), '0');
            text += part;
        }
        return text;
    }

  private:
    static constexpr std::uint32_t kBase = 1000000000;
    std::vector<std::uint32_t> limbs_;
};
}  // namespace

ExactDecimal ExpandDecimal(const Extended& value) {
    if (value.IsZero()) {
        return {"0", 0};
    }
    // m x 2^e is m x 2^e when e >= 0 and (m x 5^-e) / 10^-e otherwise.
    // Without the significand's trailing zero bits, the fewest decimals.
    const int zeros = std::countr_zero(value.Significand());
    const int exponent = value.Exponent() + zeros;
    DecimalNumber number(value.Significand() >> zeros);
    int scale = 0;
    if (exponent >= 0) {
        number.MultiplyByPower(2, exponent, 29);
    } else {
        scale = -exponent;
        number.MultiplyByPower(5, scale, 13);
    }
    return {number.Text(), scale};
}

}  // namespace quelbex
