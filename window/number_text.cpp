#include "window/number_text.h"

#include <fast_float/fast_float.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <system_error>

#include "fileconv/readers/number_reader.h"

namespace quelbex {

InvalidNumberText::InvalidNumberText(std::string_view text)
    : std::runtime_error("'" + std::string(text) + "' is not a valid floating point value") {}

FloatingPointOverflow::FloatingPointOverflow() : std::runtime_error("Floating point overflow") {}

namespace {

constexpr int kSignificantDigits = 15;

// The least decimal that rounds to infinity in the 80-bit extended type: the largest extended
// value plus half its last unit, 0.118973149535723176505351158982948866796... x 10^4933. Its
// first forty digits decide every text of up to forty significant digits exactly. The
// arithmetic is our own: the extended type of the Windows compiler is not read beyond double's
// range by its library.
constexpr std::string_view kExtendedLimitDigits = "1189731495357231765053511589829488667966";
constexpr long long kExtendedLimitScale = 4933;

bool BeyondTheExtendedRange(std::string_view integerDigits, std::string_view fractionDigits,
                            long long exponent) {
    std::string digits = std::string(integerDigits).append(fractionDigits);
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos) {
        return false;
    }
    // the value is 0.d1d2... x 10^scale, d1 its first nonzero digit
    const long long scale =
        static_cast<long long>(integerDigits.size()) - static_cast<long long>(first) + exponent;
    if (scale != kExtendedLimitScale) {
        return scale > kExtendedLimitScale;
    }
    digits.erase(0, first);
    digits.erase(digits.find_last_not_of('0') + 1);
    return digits >= kExtendedLimitDigits;
}

// The exact decimal expansion of |value| as its significant digits and the exponent E for which
// |value| = 0.d1d2... x 10^E. Rounding on the exact digits, not on a 17-digit print, is what
// makes a half at the 15th digit go away from zero exactly when the binary value is a tie.
struct DecimalDigits {
    std::string digits;
    int exponent = 0;
};

DecimalDigits ExactDigits(const Extended& magnitude) {
    const ExactDecimal exact = ExpandDecimal(magnitude);
    return {exact.Digits, static_cast<int>(exact.Digits.size()) - exact.Scale};
}

// Rounds to 15 significant digits, half away from zero, and drops trailing zeros.
DecimalDigits RoundToSignificant(DecimalDigits exact) {
    if (exact.digits.size() > kSignificantDigits) {
        const bool roundUp = exact.digits[kSignificantDigits] >= '5';
        exact.digits.resize(kSignificantDigits);
        if (roundUp) {
            int i = kSignificantDigits - 1;
            while (i >= 0 && exact.digits[i] == '9') {
                exact.digits[i] = '0';
                --i;
            }
            if (i < 0) {
                exact.digits.insert(exact.digits.begin(), '1');
                exact.digits.pop_back();
                ++exact.exponent;
            } else {
                ++exact.digits[i];
            }
        }
    }
    while (exact.digits.size() > 1 && exact.digits.back() == '0') {
        exact.digits.pop_back();
    }
    return exact;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

std::string NumberToText(const Extended& value, std::string_view decimalSymbol) {
    if (value.IsNaN()) {
        return "NAN";
    }
    if (value.IsInfinite()) {
        return value.SignBit() ? "-INF" : "INF";
    }
    if (value.IsZero()) {
        return "0";
    }
    const DecimalDigits rounded = RoundToSignificant(ExactDigits(value));
    const std::string& d = rounded.digits;
    const int n = static_cast<int>(d.size());
    const int e = rounded.exponent;

    std::string text = value.SignBit() ? "-" : "";
    if (e >= -3 && e <= 15) {
        if (e <= 0) {
            text += "0";
            text += decimalSymbol;
            text.append(static_cast<std::size_t>(-e), '0');
            text += d;
        } else {
            text += d.substr(0, static_cast<std::size_t>(std::min(n, e)));
            if (n < e) {
                text.append(static_cast<std::size_t>(e - n), '0');
            } else if (n > e) {
                text += decimalSymbol;
                text += d.substr(static_cast<std::size_t>(e));
            }
        }
    } else {
        text += d[0];
        if (n > 1) {
            text += decimalSymbol;
            text += d.substr(1);
        }
        text += "E";
        text += std::to_string(e - 1);
    }
    return text;
}

double TextToNumber(std::string_view text, std::string_view decimalSymbol) {
    std::size_t pos = 0;
    const auto skipBlanks = [&] {
        while (pos < text.size() && text[pos] == ' ') {
            ++pos;
        }
    };
    const auto readDigits = [&] {
        const std::size_t begin = pos;
        while (pos < text.size() && IsDigit(text[pos])) {
            ++pos;
        }
        return text.substr(begin, pos - begin);
    };

    skipBlanks();
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    const std::string_view integerDigits = readDigits();
    bool hasSymbol = false;
    std::string_view fractionDigits;
    if (!decimalSymbol.empty() && text.substr(pos).starts_with(decimalSymbol)) {
        hasSymbol = true;
        pos += decimalSymbol.size();
        fractionDigits = readDigits();
    }
    if (integerDigits.empty() && !hasSymbol) {
        throw InvalidNumberText(text);
    }
    int exponent = 0;
    if (pos < text.size() && (text[pos] == 'E' || text[pos] == 'e')) {
        ++pos;
        bool negativeExponent = false;
        if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
            negativeExponent = text[pos] == '-';
            ++pos;
        }
        // Reading stops once the exponent reaches 500: any digit left over makes the text
        // invalid below, and no exponent can grow without bound.
        while (pos < text.size() && IsDigit(text[pos]) && exponent < 500) {
            exponent = exponent * 10 + (text[pos] - '0');
            ++pos;
        }
        if (negativeExponent) {
            exponent = -exponent;
        }
    }
    skipBlanks();
    if (pos != text.size()) {
        throw InvalidNumberText(text);
    }

    // A canonical text that fast_float reads the same in every locale.
    std::string canonical = negative ? "-" : "";
    canonical += integerDigits.empty() ? "0" : integerDigits;
    canonical += '.';
    canonical += fractionDigits.empty() ? "0" : fractionDigits;
    canonical += 'e';
    canonical += std::to_string(exponent);
    const char* first = canonical.data();
    const char* last = first + canonical.size();

    double value = 0;
    const auto [end, ec] = fast_float::from_chars(first, last, value);
    if (ec == std::errc() && end == last && !std::isinf(value)) {
        return value;  // rounded once, straight from the decimal text; below double's range a zero
    }
    // Beyond double's range. The text is read as an extended value and then stored in a double:
    // too large for double alone is an overflow, and too large even for extended a text that is
    // not a number.
    const std::string mantissa = std::string(integerDigits) + "." + std::string(fractionDigits);
    if (!DecimalIsTooLarge(mantissa, exponent)) {
        return negative ? -0.0 : 0.0;
    }
    if (BeyondTheExtendedRange(integerDigits, fractionDigits, exponent)) {
        throw InvalidNumberText(text);
    }
    throw FloatingPointOverflow();
}

}  // namespace quelbex
