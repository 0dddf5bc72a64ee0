// How many points the chain carries side by side (lanes.h), and a value for each: the width of
// every batch call.
#pragma once

namespace quelbex {

inline constexpr int kLaneCount = 8;
using LaneValues = double[kLaneCount];

}  // namespace quelbex
