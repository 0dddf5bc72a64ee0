#include "fileconv/fixed_point.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>

namespace quelbex {

namespace {

// Six decimals of mantissa / 2^shift into `out` (at least 32 bytes), rounded half to even on
// the exact binary value, as std::to_chars does, but faster and without any locale. For
// mantissas up to 64 bits and values below 2^43, where the exact product with 1e6 fits 128 bits
// and its rounding 64 bits.
std::size_t WriteSixDecimals(bool negative, std::uint64_t mantissa, int shift, char* out) {
    std::uint64_t scaled = 0;  // the value * 1e6, rounded
    if (shift <= 0) {
        scaled = mantissa * 1000000u;  // whole numbers only: shift is 0 here
    } else if (shift < 100) {
        const unsigned __int128 product = static_cast<unsigned __int128>(mantissa) * 1000000u;
        const unsigned __int128 one = 1;
        const unsigned __int128 quotient = product >> shift;
        const unsigned __int128 remainder = product - (quotient << shift);
        const unsigned __int128 half = one << (shift - 1);
        scaled = static_cast<std::uint64_t>(quotient);
        if (remainder > half || (remainder == half && (scaled & 1) != 0)) {
            ++scaled;
        }
    }  // else below 2^-36: rounds to zero
    char* p = out;
    if (negative) {
        *p++ = '-';
    }
    std::uint64_t whole = scaled / 1000000;
    std::uint64_t decimals = scaled % 1000000;
    char digits[24];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + whole % 10);
        whole /= 10;
    } while (whole != 0);
    while (n > 0) {
        *p++ = digits[--n];
    }
    *p++ = '.';
    for (int i = 5; i >= 0; --i) {
        p[i] = static_cast<char>('0' + decimals % 10);
        decimals /= 10;
    }
    p += 6;
    return static_cast<std::size_t>(p - out);
}

constexpr double kFastLimit = 8796093022208.0;  // 2^43

// Returns 0 for values the fast way does not take.
std::size_t FixedSixDecimals(double value, char* out) {
    const double magnitude = std::fabs(value);
    if (!(magnitude < kFastLimit)) {
        return 0;
    }
    // IEEE 754 binary64: magnitude = mantissa / 2^shift
    const auto bits = std::bit_cast<std::uint64_t>(magnitude);
    const int biased = static_cast<int>(bits >> 52);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    const std::uint64_t mantissa = biased == 0 ? fraction : fraction | (std::uint64_t{1} << 52);
    const int shift = biased == 0 ? 1074 : 1075 - biased;  // at least 10 below 2^43
    return WriteSixDecimals(std::signbit(value), mantissa, shift, out);
}

// The x87 extended format (x86 and x86-64, Linux and MinGW alike): a 64-bit mantissa.
std::size_t FixedSixDecimals(long double value, char* out) {
    if constexpr (std::numeric_limits<long double>::digits == 64) {
        const long double magnitude = std::fabs(value);
        if (!(magnitude < kFastLimit)) {
            return 0;
        }
        int exponent = 0;
        const long double fraction = std::frexp(magnitude, &exponent);  // [0.5, 1) or 0
        const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 64));  // exact
        return WriteSixDecimals(std::signbit(value), mantissa, 64 - exponent, out);
    } else if constexpr (std::numeric_limits<long double>::digits == 53) {
        return FixedSixDecimals(static_cast<double>(value), out);
    } else {
        return 0;
    }
}

// MinGW's std::to_chars for long double goes through printf and so writes the C locale's
// decimal symbol (a comma in a Czech locale): whatever stands between the whole digits and the
// six decimals becomes the point.
void PutWithPoint(ResultOutput& output, std::string_view text) {
    std::size_t wholeEnd = text.starts_with('-') ? 1 : 0;
    while (wholeEnd < text.size() && text[wholeEnd] >= '0' && text[wholeEnd] <= '9') {
        ++wholeEnd;
    }
    if (wholeEnd == 0 || text.size() < wholeEnd + 7 ||
        text.substr(wholeEnd, text.size() - wholeEnd - 6) == ".") {
        output.Put(text);  // already right, or no number ("inf", "nan")
        return;
    }
    output.Put(text.substr(0, wholeEnd));
    output.Put('.');
    output.Put(text.substr(text.size() - 6));
}

// Where the fast way does not reach: std::to_chars, which follows no locale (Qt sets one) except
// as said above. Valid input never produces values this large.
template <typename Number>
void PutFixedNumber(ResultOutput& output, Number value) {
    char small[64];
    auto [end, ec] = std::to_chars(small, small + sizeof small, value, std::chars_format::fixed, 6);
    if (ec == std::errc()) {
        PutWithPoint(output, std::string_view(small, static_cast<std::size_t>(end - small)));
        return;
    }
    // Up to about 4940 digits for the largest long double.
    std::string large(5000, '\0');
    auto [end2, ec2] = std::to_chars(large.data(), large.data() + large.size(), value,
                                     std::chars_format::fixed, 6);
    if (ec2 == std::errc()) {
        PutWithPoint(output,
                     std::string_view(large.data(), static_cast<std::size_t>(end2 - large.data())));
    }
}

template <typename Number>
void PutFixedAnyWay(ResultOutput& output, Number value) {
    char text[32];
    if (const std::size_t n = FixedSixDecimals(value, text); n > 0) {
        output.Put(std::string_view(text, n));
    } else {
        PutFixedNumber(output, value);
    }
}

}  // namespace

void PutFixed(ResultOutput& output, double value) {
    PutFixedAnyWay(output, value);
}

void PutFixed(ResultOutput& output, long double value) {
    PutFixedAnyWay(output, value);
}

}  // namespace quelbex
