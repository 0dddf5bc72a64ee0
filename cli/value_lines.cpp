#include "cli/value_lines.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fileconv/readers/number_reader.h"

namespace quelbex {

void AppendShortest(std::string& line, double value) {
    if (!std::isfinite(value) || value == 0) {
        line += fmt::format("{}", value);  // "0", "-0", "inf", "-inf", "nan", "-nan"
        return;
    }
    // {fmt} finds the shortest digits; its choice between the notations differs, so the digits
    // and their power of ten are taken out of its text and laid out again.
    const std::string text = fmt::format("{}", std::fabs(value));
    const std::size_t e = text.find('e');
    const std::string_view mantissa = std::string_view(text).substr(0, e);
    int exponent = e == std::string::npos ? 0 : std::atoi(text.c_str() + e + 1);
    std::string digits;
    for (const char c : mantissa) {
        if (c != '.') {
            digits += c;
        }
    }
    const std::size_t point = mantissa.find('.');
    // value = 0.digits x 10^exponent
    exponent += static_cast<int>(point == std::string_view::npos ? mantissa.size() : point);
    const std::size_t leading = digits.find_first_not_of('0');
    digits.erase(0, leading);
    exponent -= static_cast<int>(leading);
    digits.erase(digits.find_last_not_of('0') + 1);
    const int n = static_cast<int>(digits.size());

    std::string fixed;
    if (exponent >= n) {
        // A whole number is written with its exact digits, not the shortest ones padded with
        // zeros: 73076382404110368, not ...370.
        fixed = fmt::format("{:.0f}", std::fabs(value));
    } else if (exponent > 0) {
        fixed = digits.substr(0, static_cast<std::size_t>(exponent)) + "." +
                digits.substr(static_cast<std::size_t>(exponent));
    } else {
        fixed = "0." + std::string(static_cast<std::size_t>(-exponent), '0') + digits;
    }
    std::string scientific = digits.substr(0, 1);
    if (n > 1) {
        scientific += "." + digits.substr(1);
    }
    const int power = exponent - 1;
    scientific += fmt::format("e{}{:02}", power < 0 ? '-' : '+', std::abs(power));

    if (value < 0) {
        line += '-';
    }
    line += scientific.size() < fixed.size() ? scientific : fixed;
}

std::optional<double> ParseNumberWord(std::string_view word) {
    std::size_t pos = 0;
    double value = 0;
    if (!ReadDecimalNumber(word, pos, value) || pos != word.size()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace quelbex
