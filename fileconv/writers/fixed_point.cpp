#include "fileconv/writers/fixed_point.h"

#include <fmt/format.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>

namespace quelbex {

namespace {

constexpr std::array<std::uint64_t, kMaxFixedDecimals + 1> kPowersOfTen = {
    1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};

// Below these magnitudes the writer's own digits serve (a whole part of at most 13 digits), above
// them {fmt}'s. Valid input stays far below them.
constexpr std::array<int, kMaxFixedDecimals + 1> kQuickLimitExponents = {43, 43, 43, 43, 43,
                                                                         43, 43, 40, 37, 34};
constexpr auto kQuickLimits = [] {
    std::array<double, kMaxFixedDecimals + 1> limits{};
    for (std::size_t i = 0; i < limits.size(); ++i) {
        limits[i] = static_cast<double>(std::uint64_t{1} << kQuickLimitExponents[i]);
    }
    return limits;
}();

// The eight decimal digits of n < 10^8 as the bytes 0 to 9, the most significant in the lowest
// byte: four digits in each 32-bit half, then two in each 16-bit quarter, then one in each byte.
// The divisions are multiplications that are exact in these ranges (x * 10486 >> 20 is x / 100
// for x below 43,699, x * 103 >> 10 is x / 10 below 179), and no quarter spills into the next.
std::uint64_t EightDigits(std::uint64_t n) {
    const std::uint64_t halves = n / 10000 | (n % 10000) << 32;
    const std::uint64_t hundreds = (halves * 10486 >> 20) & 0x0000007f0000007f;
    const std::uint64_t quarters = ((halves - 100 * hundreds) << 16) + hundreds;
    const std::uint64_t tens = (quarters * 103 >> 10) & 0x000f000f000f000f;
    return tens + ((quarters - 10 * tens) << 8);
}

// Eight bytes at `out`, the lowest first, whatever the host's byte order: one store.
void StoreEight(char* out, std::uint64_t bytes) {
    if constexpr (std::endian::native == std::endian::big) {
        bytes = __builtin_bswap64(bytes);
    }
    std::memcpy(out, &bytes, sizeof bytes);
}

constexpr std::uint64_t kAsciiZeros = 0x3030303030303030;

// n < 10^8 without leading zeros ("0" for zero). Writes 8 bytes.
char* PutLeadingDigits(char* out, std::uint64_t n) {
    const std::uint64_t digits = EightDigits(n);
    // Leading zeros are the low zero bytes; the last digit always stays.
    const int zeros = std::countr_zero(digits | std::uint64_t{1} << 56) / 8;
    StoreEight(out, (digits | kAsciiZeros) >> (8 * zeros));
    return out + 8 - zeros;
}

// whole < 10^16 without leading zeros. Writes up to 16 bytes.
char* PutWholeDigits(char* out, std::uint64_t whole) {
    constexpr std::uint64_t kEightDigits = 100000000;
    if (whole < kEightDigits) {
        return PutLeadingDigits(out, whole);
    }
    out = PutLeadingDigits(out, whole / kEightDigits);
    StoreEight(out, EightDigits(whole % kEightDigits) | kAsciiZeros);
    return out + 8;
}

// The point and `decimals` digits of fraction < 10^decimals. Writes up to 10 bytes.
char* PutFractionDigits(char* out, std::uint64_t fraction, int decimals) {
    if (decimals == 0) {
        return out;
    }
    *out++ = '.';
    if (decimals == 9) {
        *out++ = static_cast<char>('0' + fraction / 100000000);
        StoreEight(out, EightDigits(fraction % 100000000) | kAsciiZeros);
        return out + 8;
    }
    // the digits left-aligned in eight, the zeros after them written but not claimed
    const std::uint64_t aligned = fraction * kPowersOfTen[static_cast<std::size_t>(8 - decimals)];
    StoreEight(out, EightDigits(aligned) | kAsciiZeros);
    return out + decimals;
}

// `decimals` decimals of significand / 2^shift (negated when `negative`) into `out` (at least
// 48 bytes), rounded half to even on the exact binary value.
// The caller keeps the value below kQuickLimits[decimals].
std::size_t FixedDecimals(std::uint64_t significand, int shift, bool negative, int decimals,
                          char* out) {
    using U128 = unsigned __int128;
    const std::uint64_t scale = kPowersOfTen[static_cast<std::size_t>(decimals)];
    std::uint64_t whole = 0;
    std::uint64_t fraction = 0;
    if (shift >= 1 && shift <= 64) {
        // From 1/2 up, which is every coordinate: value = whole + below / 2^64 exactly, so
        // value * scale = whole * scale + fraction + rest / 2^64 with fraction and rest the
        // halves of below * scale. No shift of a 128-bit number by a variable count.
        whole = (significand >> 1) >> (shift - 1);
        const std::uint64_t below = significand << (64 - shift);
        const U128 product = static_cast<U128>(below) * scale;
        fraction = static_cast<std::uint64_t>(product >> 64);
        const auto rest = static_cast<std::uint64_t>(product);
        constexpr std::uint64_t half = std::uint64_t{1} << 63;
        // whole * scale is even unless there are no decimals
        const std::uint64_t last = decimals == 0 ? whole : fraction;
        // Bitwise, not branches: whether the bits below round up is as good as random, and a
        // branch on it would be mispredicted for every other number.
        fraction += static_cast<std::uint64_t>(rest > half) |
                    (static_cast<std::uint64_t>(rest == half) & last & 1);
        const auto carry = static_cast<std::uint64_t>(fraction == scale);
        fraction &= carry - 1;
        whole += carry;
    } else if (shift < 124) {  // far below 10^-decimals / 2 otherwise: zero
        // Below 1/2: the value times scale, rounded, is at most scale / 2, all of it fraction.
        const U128 product = static_cast<U128>(significand) * scale;
        const U128 one = 1;
        const U128 quotient = product >> shift;
        const U128 remainder = product - (quotient << shift);
        const U128 half = one << (shift - 1);
        fraction = static_cast<std::uint64_t>(quotient);
        if (remainder > half || (remainder == half && (fraction & 1) != 0)) {
            ++fraction;
        }
    }
    char* p = out;
    if (negative) {
        *p++ = '-';
    }
    p = PutWholeDigits(p, whole);
    p = PutFractionDigits(p, fraction, decimals);
    return static_cast<std::size_t>(p - out);
}

// IEEE 754 binary64: magnitude = significand / 2^shift, with the 53 bits moved to the top of
// 64. 0 when the quick path does not apply.
// Flattened: the compilers otherwise keep some of the small steps above as calls, which cost
// as much as the steps themselves.
[[gnu::flatten]] std::size_t QuickFixed(double value, int decimals, char* out) {
    const double magnitude = std::fabs(value);
    if (!(magnitude < kQuickLimits[static_cast<std::size_t>(decimals)])) {
        return 0;
    }
    // The builtin: the libc++ of Debian's emscripten has no std::bit_cast.
    const auto bits = __builtin_bit_cast(std::uint64_t, magnitude);
    const int biased = static_cast<int>(bits >> 52);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    const std::uint64_t mantissa = biased == 0 ? fraction : fraction | (std::uint64_t{1} << 52);
    const int shift = biased == 0 ? 1074 : 1075 - biased;
    return FixedDecimals(mantissa << 11, shift + 11, std::signbit(value), decimals, out);
}

// The extended format is significand / 2^-exponent exactly.
[[gnu::flatten]] std::size_t QuickFixed(const Extended& value, int decimals, char* out) {
    if (value.IsZero()) {
        return FixedDecimals(0, 64, value.SignBit(), decimals, out);
    }
    const int limit = kQuickLimitExponents[static_cast<std::size_t>(decimals)];
    if (value.IsNaN() || value.IsInfinite() || value.Exponent() + 63 >= limit) {
        return 0;
    }
    return FixedDecimals(value.Significand(), -value.Exponent(), value.SignBit(), decimals, out);
}

// Where the quick path does not reach: {fmt}, which follows no locale (Qt sets one) and prints
// the exact digits. Valid input never produces values this large (cold: kept out of the quick
// path, whose registers and stack it would otherwise take).
[[gnu::cold]] void PutFixedNumber(ResultOutput& output, double value, int decimals) {
    fmt::memory_buffer text;
    fmt::format_to(std::back_inserter(text), "{:.{}f}", value, decimals);
    output.Put(std::string_view(text.data(), text.size()));
}

// The same from the exact decimal expansion.
[[gnu::cold]] void PutFixedNumber(ResultOutput& output, const Extended& value, int decimals) {
    if (value.IsNaN()) {
        output.Put(value.SignBit() ? "-nan" : "nan");
        return;
    }
    if (value.IsInfinite()) {
        output.Put(value.SignBit() ? "-inf" : "inf");
        return;
    }
    const ExactDecimal exact = ExpandDecimal(value);
    std::string digits = exact.Digits;
    int scale = exact.Scale;
    if (scale > decimals) {
        // half to even on the digits dropped
        const auto kept = digits.size() > static_cast<std::size_t>(scale - decimals)
                              ? digits.size() - static_cast<std::size_t>(scale - decimals)
                              : 0;
        const std::string dropped =
            std::string(static_cast<std::size_t>(scale - decimals) - (digits.size() - kept), '0') +
            digits.substr(kept);
        digits.resize(kept);
        const bool aboveHalf =
            dropped[0] > '5' ||
            (dropped[0] == '5' && dropped.find_first_not_of('0', 1) != std::string::npos);
        const bool half = dropped[0] == '5' && !aboveHalf;
        const bool odd = !digits.empty() && (digits.back() - '0') % 2 != 0;
        if (aboveHalf || (half && odd)) {
            auto i = digits.size();
            while (i > 0 && digits[i - 1] == '9') {
                digits[--i] = '0';
            }
            if (i == 0) {
                digits.insert(digits.begin(), '1');
            } else {
                ++digits[i - 1];
            }
        }
        scale = decimals;
    }
    digits.append(static_cast<std::size_t>(decimals - scale), '0');
    const auto fraction = static_cast<std::size_t>(decimals);
    if (digits.size() <= fraction) {
        digits.insert(0, fraction + 1 - digits.size(), '0');
    }
    if (value.SignBit()) {
        output.Put('-');
    }
    output.Put(std::string_view(digits).substr(0, digits.size() - fraction));
    if (decimals > 0) {
        output.Put('.');
        output.Put(std::string_view(digits).substr(digits.size() - fraction));
    }
}

template <typename Number>
void PutFixedAny(ResultOutput& output, const Number& value, int decimals) {
    constexpr std::size_t kRoom = 48;  // what FixedDecimals may write
    char text[kRoom];
    char* room = output.Room(kRoom);
    const std::size_t n = QuickFixed(value, decimals, room != nullptr ? room : text);
    if (n == 0) {
        PutFixedNumber(output, value, decimals);
    } else if (room != nullptr) {
        output.Claim(n);
    } else {
        output.Put(std::string_view(text, n));
    }
}

}  // namespace

void PutFixed(ResultOutput& output, double value, int decimals) {
    PutFixedAny(output, value, decimals);
}

void PutFixed(ResultOutput& output, const Extended& value, int decimals) {
    PutFixedAny(output, value, decimals);
}

}  // namespace quelbex
