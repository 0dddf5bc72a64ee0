// Numbers of the result file: fixed-point with exactly six decimals and the point as decimal
// separator, whatever the locale.
#pragma once

#include "fileconv/result_output.h"

namespace quelbex {

// Rounded half to even on the exact binary value, as std::to_chars does. Non-finite values come
// out as "inf", "-inf" or "nan"; valid input never produces them.
void PutFixed(ResultOutput& output, double value);
// From the extended value itself, without rounding it to a double first.
void PutFixed(ResultOutput& output, long double value);

}  // namespace quelbex
