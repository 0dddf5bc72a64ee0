// Lanes of doubles as GCC and clang vector types: arithmetic on them is lane by lane, with the
// same IEEE operation as on a plain double, so a lane gives a plain double's bits.
#pragma once

#include <cstdint>

namespace quelbex::elementary {

using Vec2 = double __attribute__((vector_size(16)));
using Vec4 = double __attribute__((vector_size(32)));
// The bit patterns of the lanes, and the masks that comparisons give (all ones where true).
using Vec2Bits = std::int64_t __attribute__((vector_size(16)));
using Vec4Bits = std::int64_t __attribute__((vector_size(32)));

}  // namespace quelbex::elementary
