// WGS84 -> S-JTSK datum shift: a seven-parameter similarity (Helmert) transformation of
// geocentric coordinates, linearised in the small rotations.
#pragma once

#include "transform/geocentric.h"
#include "transform/lanes.h"

namespace quelbex {

// The published country-wide parameters. With them the converted position lies within 1 m of
// the true S-JTSK position anywhere in the Czech Republic. The rotations are 4.99821",
// 1.58676" and 5.26110" held in radians.
inline constexpr double kShiftRx = 2.423200589058494e-05;  // rad, about X
inline constexpr double kShiftRy = 7.692829566373672e-06;  // rad, about Y
inline constexpr double kShiftRz = 2.55065325768538e-05;   // rad, about Z
inline constexpr double kShiftScale = 0.999996457;         // 1 + m, m = -3.543 ppm
inline constexpr double kShiftTx = -570.69;                // m
inline constexpr double kShiftTy = -85.69;                 // m
inline constexpr double kShiftTz = -462.84;                // m

// WGS84 geocentric -> S-JTSK geocentric, metres. The matrix rows are (1, rz, -ry),
// (-rz, 1, rx), (ry, -rx, 1) with the positive angles above: the coordinate-frame convention,
// which is the position-vector convention with all three angles negated. The scale multiplies
// the rotated vector; the translation is added last, neither rotated nor scaled.
template <class Real>
Cartesian3<Real> DatumShift(const Cartesian3<Real>& wgs);

extern template Cartesian3<double> DatumShift<double>(const Cartesian3<double>&);
extern template Cartesian3<TwoLanes> DatumShift<TwoLanes>(const Cartesian3<TwoLanes>&);

}  // namespace quelbex
