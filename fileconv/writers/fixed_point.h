// Numbers of the result file: fixed-point with a given number of decimals (six unless told) and
// the point as decimal separator, whatever the locale.
#pragma once

#include "fileconv/writers/result_output.h"
#include "transform/extended.h"

namespace quelbex {

// The most decimals PutFixed writes.
inline constexpr int kMaxFixedDecimals = 9;

// Rounded half to even on the exact binary value. Non-finite values come
// out as "inf", "-inf" or "nan"; valid input never produces them. `decimals` is 0 to
// kMaxFixedDecimals.
void PutFixed(ResultOutput& output, double value, int decimals = 6);
// From the extended value itself, without rounding it to a double first.
void PutFixed(ResultOutput& output, const Extended& value, int decimals = 6);

}  // namespace quelbex
