#include "fileconv/readers/number_reader.h"

#include <fast_float/fast_float.h>

#include <cmath>
#include <cstdint>
#include <system_error>

namespace quelbex {

namespace {

bool IsDigit(char c) {
    return static_cast<unsigned char>(c - '0') < 10;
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
    const std::size_t n = text.size();
    const auto skipBlanks = [&] {
        while (pos < n && IsBlank(text[pos])) {
            ++pos;
        }
    };
    skipBlanks();
    bool negative = false;
    if (pos < n && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
        skipBlanks();
    }
    const std::size_t start = pos;
    // The digits as one integer, while at most 19 of them; pointers, as this loop is the
    // reader's whole cost on a point file.
    const char* const end = text.data() + n;
    const char* p = text.data() + pos;
    std::uint64_t mantissa = 0;
    while (p != end && IsDigit(*p)) {
        mantissa = mantissa * 10 + static_cast<std::uint64_t>(*p - '0');
        ++p;
    }
    std::size_t digits = static_cast<std::size_t>(p - (text.data() + pos));
    std::size_t decimals = 0;
    if (p != end && *p == '.') {
        ++p;
        const char* const fractionStart = p;
        while (p != end && IsDigit(*p)) {
            mantissa = mantissa * 10 + static_cast<std::uint64_t>(*p - '0');
            ++p;
        }
        decimals = static_cast<std::size_t>(p - fractionStart);
        digits += decimals;
    }
    pos = static_cast<std::size_t>(p - text.data());
    if (digits == 0) {
        return false;
    }
    const std::size_t mantissaEnd = pos;
    long long exponent = 0;
    if (pos < n && (text[pos] == 'e' || text[pos] == 'E')) {
        ++pos;
        bool negativeExponent = false;
        if (pos < n && (text[pos] == '+' || text[pos] == '-')) {
            negativeExponent = text[pos] == '-';
            ++pos;
        }
        std::size_t exponentDigits = 0;
        while (pos < n && IsDigit(text[pos])) {
            // saturates far beyond any double's exponent; only the sign of the sum matters later
            if (exponent < 100000000) {
                exponent = exponent * 10 + (text[pos] - '0');
            }
            ++pos;
            ++exponentDigits;
        }
        if (exponentDigits == 0) {
            return false;
        }
        if (negativeExponent) {
            exponent = -exponent;
        }
    }
    // Both the digits and the power of ten are exact doubles here, so one division rounds
    // correctly: the usual GPS number takes this way.
    constexpr std::uint64_t kExactMantissa = std::uint64_t{1} << 53;
    static constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                              1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (pos == mantissaEnd && digits <= 19 && mantissa <= kExactMantissa && decimals <= 22) {
        const double parsed = static_cast<double>(mantissa) / kPowersOfTen[decimals];
        value = negative ? -parsed : parsed;
        return true;
    }
    // fast_float: correctly rounded, no locale, no leading '+' (the sign was taken apart because
    // blanks may follow it). Beyond double's range it gives infinity, below it zero.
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

}  // namespace quelbex
