// Numbers as the window shows and reads them: the general format with at most 15 significant
// digits and the decimal symbol of the user's regional settings.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "transform/extended.h"

namespace quelbex {

// The error of an invalid field text; its message is "'<text>' is not a valid floating point
// value".
class InvalidNumberText : public std::runtime_error {
  public:
    explicit InvalidNumberText(std::string_view text);
};

// A valid text whose value lies beyond the range of a double; message "Floating point overflow".
class FloatingPointOverflow : public std::runtime_error {
  public:
    FloatingPointOverflow();
};

// `decimalSymbol` is one character (UTF-8; "." where the settings give none).
std::string NumberToText(const Extended& value, std::string_view decimalSymbol);

// Throws InvalidNumberText or FloatingPointOverflow.
double TextToNumber(std::string_view text, std::string_view decimalSymbol);

}  // namespace quelbex
