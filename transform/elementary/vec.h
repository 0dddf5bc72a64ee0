// Lanes of doubles as GCC and clang vector types: arithmetic on them is lane by lane, with the
// same IEEE operation as on a plain double, so a lane gives a plain double's bits.
#pragma once

#include <cstdint>

// A file compiled for a wider instruction set names it here (see transform/lanes.h), so that the
// functions it instantiates never stand in for the baseline's copies at link time.
#ifndef QUELBEX_LANES_TARGET
#define QUELBEX_LANES_TARGET baseline
#endif

namespace quelbex::elementary {

using Vec2 = double __attribute__((vector_size(16)));
using Vec4 = double __attribute__((vector_size(32)));
// Eight lanes: the compiler carries them as two sets of four (four of two without AVX) whose
// instructions interleave, so that neither waits on its own results.
using Vec8 = double __attribute__((vector_size(64)));
// The bit patterns of the lanes, and the masks that comparisons give (all ones where true).
using Vec2Bits = std::int64_t __attribute__((vector_size(16)));
using Vec4Bits = std::int64_t __attribute__((vector_size(32)));
using Vec8Bits = std::int64_t __attribute__((vector_size(64)));

}  // namespace quelbex::elementary
