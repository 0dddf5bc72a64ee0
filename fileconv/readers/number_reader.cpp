#include "fileconv/readers/number_reader.h"

#include <fast_float/fast_float.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <system_error>

namespace quelbex {

namespace {

bool IsDigit(char c) {
    return static_cast<unsigned char>(c - '0') < 10;
}

constexpr std::uint64_t kEachByte = 0x0101010101010101;

// The eight bytes from `p` as one word, the first in the lowest byte. Where fewer than eight
// remain before `end`, only those, the higher bytes zero (no digit): taken from the last eight
// bytes of `text` when it has them, so nothing outside `text` is ever read.
std::uint64_t LoadEight(const char* p, const char* end, std::string_view text) {
    const auto remaining = static_cast<std::size_t>(end - p);
    std::uint64_t word = 0;
    if constexpr (std::endian::native == std::endian::little) {
        if (remaining >= 8) {
            std::memcpy(&word, p, 8);
            return word;
        }
        if (text.size() >= 8) {
            std::memcpy(&word, end - 8, 8);
            return word >> (8 * (8 - remaining));
        }
    }
    for (std::size_t i = 0; i < std::min<std::size_t>(remaining, 8); ++i) {
        word |= std::uint64_t{static_cast<unsigned char>(p[i])} << (8 * i);
    }
    return word;
}

// Eight digit values (0..9, the first in the lowest byte) as the number they write: pairs, then
// fours, then all eight, each step one multiply.
std::uint64_t EightDigitsValue(std::uint64_t digits) {
    digits = digits * 10 + (digits >> 8);
    return ((digits & 0x000000FF000000FF) * (100 + (std::uint64_t{1000000} << 32)) +
            ((digits >> 16) & 0x000000FF000000FF) * (1 + (std::uint64_t{10000} << 32))) >>
           32;
}

const char* SkipBlanks(const char* p, const char* end) {
    while (p != end && IsBlank(*p)) {
        ++p;
    }
    return p;
}

// The rest of a number that the quick way does not take, the digits having ended at `pos`: the
// exponent, if one is written, then fast_float over the whole number from `start`. Correctly
// rounded, no locale, no leading '+' (the sign was taken apart because blanks may follow it).
bool ReadWholeNumber(std::string_view text, std::size_t start, std::size_t& pos, bool negative,
                     double& value) {
    const std::size_t n = text.size();
    if (pos < n && (text[pos] == 'e' || text[pos] == 'E')) {
        ++pos;
        if (pos < n && (text[pos] == '+' || text[pos] == '-')) {
            ++pos;
        }
        const std::size_t exponentStart = pos;
        while (pos < n && IsDigit(text[pos])) {
            ++pos;
        }
        if (pos == exponentStart) {
            return false;
        }
    }
    // Beyond double's range fast_float gives infinity, below it zero.
    double parsed = 0;
    const char* first = text.data() + start;
    const char* last = text.data() + pos;
    const auto [ptr, ec] =
        fast_float::from_chars(first, last, parsed, fast_float::chars_format::general);
    if (ec != std::errc() || ptr != last || std::isinf(parsed)) {
        return false;
    }
    value = negative ? -parsed : parsed;
    return true;
}

}  // namespace

bool DecimalIsTooLarge(std::string_view mantissa, long long exponent) {
    const std::size_t point = mantissa.find('.');
    const std::size_t integerEnd = point == std::string_view::npos ? mantissa.size() : point;
    const std::size_t first = mantissa.find_first_of("123456789");
    if (first == std::string_view::npos) {
        return false;
    }
    // the value is 0.d1d2... times ten to the power `scale`
    const long long scale = first < integerEnd ? static_cast<long long>(integerEnd - first)
                                               : -static_cast<long long>(first - integerEnd - 1);
    return scale + exponent > 0;
}

bool ReadDecimalNumber(std::string_view text, std::size_t& pos, double& value) {
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    const char* p = SkipBlanks(begin + pos, end);
    bool negative = false;
    if (p != end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        p = SkipBlanks(p + 1, end);
    }
    const char* const start = p;
    // The digits, those after the point too, as one integer (modulo 2^64, exact while there are
    // at most 19), eight bytes at a time: this is most of the work of reading a point file.
    static constexpr std::uint64_t kScale[] = {1,      10,      100,      1000,     10000,
                                               100000, 1000000, 10000000, 100000000};
    std::uint64_t mantissa = 0;
    const char* fractionStart = nullptr;
    while (p != end) {
        const std::uint64_t values = LoadEight(p, end, text) - '0' * kEachByte;
        // Bit 7 of a byte is set when it is below '0' (it wrapped) or above '9'. A borrow or carry
        // only ever runs upwards from a byte that is no digit, so the lowest flag is exact.
        const std::uint64_t notDigits = (values | (values + 0x76 * kEachByte)) & (0x80 * kEachByte);
        const int count = notDigits == 0 ? 8 : std::countr_zero(notDigits) / 8;
        if (count > 0) {
            // the digits to the top of the word, zeros (leading zeros) below them
            mantissa = mantissa * kScale[count] + EightDigitsValue(values << (8 * (8 - count)));
            p += count;
        }
        if (count == 8) {
            continue;
        }
        if (fractionStart != nullptr || p == end || *p != '.') {
            break;
        }
        fractionStart = ++p;
    }
    const auto decimals =
        static_cast<std::size_t>(fractionStart != nullptr ? p - fractionStart : 0);
    const auto digits = static_cast<std::size_t>(p - start) - (fractionStart != nullptr ? 1 : 0);
    pos = static_cast<std::size_t>(p - begin);
    if (digits == 0) {
        return false;
    }
    // Both the digits and the power of ten are exact doubles here, so one division rounds
    // correctly: the usual GPS number takes this way.
    constexpr std::uint64_t kExactMantissa = std::uint64_t{1} << 53;
    static constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,
                                              1e7,  1e8,  1e9,  1e10, 1e11, 1e12, 1e13,
                                              1e14, 1e15, 1e16, 1e17, 1e18, 1e19};
    if ((p == end || (*p != 'e' && *p != 'E')) && digits <= 19 && mantissa <= kExactMantissa) {
        const double parsed = static_cast<double>(mantissa) / kPowersOfTen[decimals];
        value = negative ? -parsed : parsed;
        return true;
    }
    return ReadWholeNumber(text, static_cast<std::size_t>(start - begin), pos, negative, value);
}

}  // namespace quelbex
