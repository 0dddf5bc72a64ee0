// Decimal numbers in point files and in the command line's arguments: one syntax, one reader.
#pragma once

#include <cstddef>
#include <string_view>

namespace quelbex {

// White space inside a line: space, tab, VT and FF (line ends never reach a line's text).
constexpr bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

// Reads one decimal number from `text` at `pos`: white space, an optional sign (white space may
// follow it), digits, optionally a point and digits, optionally e/E, an optional sign and at
// least one digit; at least one digit before or after the point. `pos` moves to the first byte
// that fits nowhere. False, with `value` untouched, when the syntax fails or the magnitude is
// beyond the range of a double; a value too small for a double reads as zero (of its sign).
// No locale, no "inf", "nan" or hexadecimal.
bool ReadDecimalNumber(std::string_view text, std::size_t& pos, double& value);

// For a number that was out of range: true if it is too large, false if too small. `mantissa`
// holds its digits with at most one point, `exponent` the decimal exponent written after them.
bool DecimalIsTooLarge(std::string_view mantissa, long long exponent);

}  // namespace quelbex
