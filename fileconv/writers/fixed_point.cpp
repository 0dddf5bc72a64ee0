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

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Below these magnitudes the value times 10^decimals, rounded, fits 64 bits, the exact product
// of a mantissa of up to 64 bits with 10^decimals fits 128 bits, and the value has a fractional
// bit (shift of at least 10).
constexpr std::array<double, kMaxFixedDecimals + 1> kQuickLimits = {
    0x1p43, 0x1p43, 0x1p43, 0x1p43, 0x1p43, 0x1p43, 0x1p43, 0x1p40, 0x1p37, 0x1p34};

// scaled = whole * 10^decimals + fraction. A division by each constant, which compilers turn
// into a multiplication: a division by a variable takes dozens of cycles, and every number
// written takes one.
template <int Decimals>
void SplitBy(std::uint64_t scaled, std::uint64_t& whole, std::uint64_t& fraction) {
    constexpr std::uint64_t scale = kPowersOfTen[Decimals];
    whole = scaled / scale;
    fraction = scaled % scale;
}

void SplitDecimals(std::uint64_t scaled, int decimals, std::uint64_t& whole,
                   std::uint64_t& fraction) {
    static_assert(kMaxFixedDecimals == 9, "one case per number of decimals");
    switch (decimals) {
        case 0:
            return SplitBy<0>(scaled, whole, fraction);
        case 1:
            return SplitBy<1>(scaled, whole, fraction);
        case 2:
            return SplitBy<2>(scaled, whole, fraction);
        case 3:
            return SplitBy<3>(scaled, whole, fraction);
        case 4:
            return SplitBy<4>(scaled, whole, fraction);
        case 5:
            return SplitBy<5>(scaled, whole, fraction);
        case 6:
            return SplitBy<6>(scaled, whole, fraction);
        case 7:
            return SplitBy<7>(scaled, whole, fraction);
        case 8:
            return SplitBy<8>(scaled, whole, fraction);
        default:
            return SplitBy<9>(scaled, whole, fraction);
    }
}

// `decimals` decimals of mantissa / 2^shift (negated when `negative`) into `out` (at least 48
// bytes), rounded half to even on the exact binary value.
// The caller keeps the value below kQuickLimits[decimals].
std::size_t FixedDecimals(std::uint64_t mantissa, int shift, bool negative, int decimals,
                          char* out) {
    const std::uint64_t scale = kPowersOfTen[static_cast<std::size_t>(decimals)];
    std::uint64_t scaled = 0;  // value * 10^decimals, rounded
    if (shift < 124) {
        const unsigned __int128 product = static_cast<unsigned __int128>(mantissa) * scale;
        const unsigned __int128 one = 1;
        const unsigned __int128 quotient = product >> shift;
        const unsigned __int128 remainder = product - (quotient << shift);
        const unsigned __int128 half = one << (shift - 1);
        scaled = static_cast<std::uint64_t>(quotient);
        if (remainder > half || (remainder == half && (scaled & 1) != 0)) {
            ++scaled;
        }
    }  // else far below 10^-decimals / 2: rounds to zero
    char* p = out;
    if (negative) {
        *p++ = '-';
    }
    std::uint64_t whole = 0;
    std::uint64_t fraction = 0;
    SplitDecimals(scaled, decimals, whole, fraction);
    // Two digits per division: half the divisions of one at a time.
    char digits[24];
    char* d = digits + sizeof digits;
    while (whole >= 100) {
        d -= 2;
        std::memcpy(d, kDigitPairs + 2 * (whole % 100), 2);
        whole /= 100;
    }
    if (whole >= 10) {
        d -= 2;
        std::memcpy(d, kDigitPairs + 2 * whole, 2);
    } else {
        *--d = static_cast<char>('0' + whole);
    }
    const auto wholeDigits = static_cast<std::size_t>(digits + sizeof digits - d);
    std::memcpy(p, d, wholeDigits);
    p += wholeDigits;
    if (decimals > 0) {
        *p++ = '.';
        int i = decimals;
        for (; i >= 2; i -= 2) {
            std::memcpy(p + i - 2, kDigitPairs + 2 * (fraction % 100), 2);
            fraction /= 100;
        }
        if (i == 1) {
            p[0] = static_cast<char>('0' + fraction);
        }
        p += decimals;
    }
    return static_cast<std::size_t>(p - out);
}

// IEEE 754 binary64: magnitude = mantissa / 2^shift. 0 when the quick path does not apply.
std::size_t QuickFixed(double value, int decimals, char* out) {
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
    return FixedDecimals(mantissa, shift, std::signbit(value), decimals, out);
}

// The extended format is significand / 2^-exponent exactly.
std::size_t QuickFixed(const Extended& value, int decimals, char* out) {
    if (value.IsZero()) {
        return FixedDecimals(0, 64, value.SignBit(), decimals, out);
    }
    const double limit = kQuickLimits[static_cast<std::size_t>(decimals)];
    if (value.IsNaN() || value.IsInfinite() || value.Exponent() + 63 >= std::ilogb(limit)) {
        return 0;
    }
    return FixedDecimals(value.Significand(), -value.Exponent(), value.SignBit(), decimals, out);
}

// Where the quick path does not reach: {fmt}, which follows no locale (Qt sets one) and prints
// the exact digits. Valid input never produces values this large.
void PutFixedNumber(ResultOutput& output, double value, int decimals) {
    fmt::memory_buffer text;
    fmt::format_to(std::back_inserter(text), "{:.{}f}", value, decimals);
    output.Put(std::string_view(text.data(), text.size()));
}

// The same from the exact decimal expansion.
void PutFixedNumber(ResultOutput& output, const Extended& value, int decimals) {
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
