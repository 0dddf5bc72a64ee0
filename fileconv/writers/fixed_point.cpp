#include "fileconv/writers/fixed_point.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>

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

// `decimals` decimals of mantissa / 2^shift (negated when `negative`) into `out` (at least 48
// bytes), rounded half to even on the exact binary value, as std::to_chars does, but faster.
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
    std::uint64_t whole = scaled / scale;
    std::uint64_t fraction = scaled % scale;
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
    const auto bits = std::bit_cast<std::uint64_t>(magnitude);
    const int biased = static_cast<int>(bits >> 52);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    const std::uint64_t mantissa = biased == 0 ? fraction : fraction | (std::uint64_t{1} << 52);
    const int shift = biased == 0 ? 1074 : 1075 - biased;
    return FixedDecimals(mantissa, shift, std::signbit(value), decimals, out);
}

// The extended format through frexp: every long double of at most 64 mantissa bits is
// mantissa / 2^shift exactly.
std::size_t QuickFixed(long double value, int decimals, char* out) {
    static_assert(std::numeric_limits<long double>::digits <= 64);
    const long double magnitude = std::fabs(value);
    if (!(magnitude < kQuickLimits[static_cast<std::size_t>(decimals)])) {
        return 0;
    }
    if (magnitude == 0) {
        return FixedDecimals(0, 64, std::signbit(value), decimals, out);
    }
    int exponent = 0;
    const long double normalised = std::frexp(magnitude, &exponent);  // [0.5, 1)
    const auto mantissa = static_cast<std::uint64_t>(std::ldexp(normalised, 64));
    return FixedDecimals(mantissa, 64 - exponent, std::signbit(value), decimals, out);
}

// MinGW's std::to_chars for long double goes through printf and so writes the C locale's
// decimal symbol (a comma in a Czech locale): whatever stands between the whole digits and the
// decimals becomes the point.
void PutWithPoint(ResultOutput& output, std::string_view text, int decimals) {
    const auto fraction = static_cast<std::size_t>(decimals);
    std::size_t wholeEnd = text.starts_with('-') ? 1 : 0;
    while (wholeEnd < text.size() && text[wholeEnd] >= '0' && text[wholeEnd] <= '9') {
        ++wholeEnd;
    }
    if (decimals == 0 || wholeEnd == 0 || text.size() < wholeEnd + 1 + fraction ||
        text.substr(wholeEnd, text.size() - wholeEnd - fraction) == ".") {
        output.Put(text);  // already right, or no number ("inf", "nan")
        return;
    }
    output.Put(text.substr(0, wholeEnd));
    output.Put('.');
    output.Put(text.substr(text.size() - fraction));
}

// Where the quick path does not reach: std::to_chars, which follows no locale (Qt sets one)
// except as said above. Valid input never produces values this large.
template <typename Number>
void PutFixedNumber(ResultOutput& output, Number value, int decimals) {
    char small[64];
    auto [end, ec] =
        std::to_chars(small, small + sizeof small, value, std::chars_format::fixed, decimals);
    if (ec == std::errc()) {
        PutWithPoint(output, std::string_view(small, static_cast<std::size_t>(end - small)),
                     decimals);
        return;
    }
    // Up to about 4940 digits for the largest long double.
    std::string large(5000, '\0');
    auto [end2, ec2] = std::to_chars(large.data(), large.data() + large.size(), value,
                                     std::chars_format::fixed, decimals);
    if (ec2 == std::errc()) {
        PutWithPoint(output,
                     std::string_view(large.data(), static_cast<std::size_t>(end2 - large.data())),
                     decimals);
    }
}

template <typename Number>
void PutFixedAny(ResultOutput& output, Number value, int decimals) {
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

void PutFixed(ResultOutput& output, long double value, int decimals) {
    PutFixedAny(output, value, decimals);
}

}  // namespace quelbex
