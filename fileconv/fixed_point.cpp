#include "fileconv/fixed_point.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>

namespace quelbex {

namespace {

// Six decimals of `value` into `out` (at least 32 bytes), rounded half to even on the exact
// binary value, as std::to_chars does, but faster. Only for |value| < 2^43, where the exact
// product with 1e6 fits 128 bits and its rounding 64 bits; returns 0 otherwise.
std::size_t FixedSixDecimals(double value, char* out) {
    const double magnitude = std::fabs(value);
    if (!(magnitude < 8796093022208.0)) {
        return 0;
    }
    // IEEE 754 binary64: magnitude = mantissa / 2^shift
    const auto bits = std::bit_cast<std::uint64_t>(magnitude);
    const int biased = static_cast<int>(bits >> 52);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    const std::uint64_t mantissa = biased == 0 ? fraction : fraction | (std::uint64_t{1} << 52);
    const int shift = biased == 0 ? 1074 : 1075 - biased;  // at least 10 below 2^43
    std::uint64_t scaled = 0;                              // magnitude * 1e6, rounded
    if (shift < 100) {
        const unsigned __int128 product = static_cast<unsigned __int128>(mantissa) * 1000000u;
        if (shift == 0) {
            scaled = static_cast<std::uint64_t>(product);
        } else {
            const unsigned __int128 one = 1;
            const unsigned __int128 quotient = product >> shift;
            const unsigned __int128 remainder = product - (quotient << shift);
            const unsigned __int128 half = one << (shift - 1);
            scaled = static_cast<std::uint64_t>(quotient);
            if (remainder > half || (remainder == half && (scaled & 1) != 0)) {
                ++scaled;
            }
        }
    }  // else below 2^-46: rounds to zero
    char* p = out;
    if (std::signbit(value)) {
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

// std::to_chars follows no locale (Qt sets one).
template <typename Number>
void PutFixedNumber(ResultOutput& output, Number value) {
    char small[64];
    auto [end, ec] = std::to_chars(small, small + sizeof small, value, std::chars_format::fixed, 6);
    if (ec == std::errc()) {
        output.Put(std::string_view(small, static_cast<std::size_t>(end - small)));
        return;
    }
    // Up to about 4940 digits for the largest long double.
    std::string large(5000, '\0');
    auto [end2, ec2] = std::to_chars(large.data(), large.data() + large.size(), value,
                                     std::chars_format::fixed, 6);
    if (ec2 == std::errc()) {
        output.Put(std::string_view(large.data(), static_cast<std::size_t>(end2 - large.data())));
    }
}

}  // namespace

void PutFixed(ResultOutput& output, double value) {
    char text[32];
    if (const std::size_t n = FixedSixDecimals(value, text); n > 0) {
        output.Put(std::string_view(text, n));
    } else {
        PutFixedNumber(output, value);
    }
}

void PutFixed(ResultOutput& output, long double value) {
    PutFixedNumber(output, value);
}

}  // namespace quelbex
