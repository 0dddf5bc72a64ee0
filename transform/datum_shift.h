// WGS84 -> S-JTSK datum shift: a seven-parameter similarity (Helmert) transformation of
// geocentric coordinates, linearised in the small rotations, and its exact inverse.
#pragma once

#include "transform/geocentric.h"
#include "transform/lanes.h"

namespace quelbex {

// One seven-parameter transformation (EPSG methods 9606/9607). The rotations enter as the matrix
// rows (1, Rz, -Ry), (-Rz, 1, Rx), (Ry, -Rx, 1): the coordinate-frame convention, which is the
// position-vector convention with all three angles negated. The scale multiplies the rotated
// vector; the translation is added last, neither rotated nor scaled.
struct HelmertParameters {
    double Tx, Ty, Tz;  // m
    double Rx, Ry, Rz;  // rad, about X, Y, Z
    double Scale;       // 1 + m, m the scale difference
};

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

inline constexpr HelmertParameters kWgsToSjtsk{kShiftTx, kShiftTy, kShiftTz,   kShiftRx,
                                               kShiftRy, kShiftRz, kShiftScale};

// Geocentric metres through the transformation `p`; exact closed form, rounding only.
template <class Real>
Cartesian3<Real> HelmertTransform(const HelmertParameters& p, const Cartesian3<Real>& from);

// The exact inverse of HelmertTransform with the same `p`: it solves the 3x3 system in closed
// form, so HelmertTransform of the result gives `to` back within 1e-8 m (rounding). Neither the
// sign-flipped parameters nor the transposed matrix would do: they leave an error of |r|^2 times
// the distance from the centre, several millimetres on the Earth's surface.
template <class Real>
Cartesian3<Real> InverseHelmertTransform(const HelmertParameters& p, const Cartesian3<Real>& to);

// WGS84 geocentric -> S-JTSK geocentric, metres, with kWgsToSjtsk.
template <class Real>
Cartesian3<Real> DatumShift(const Cartesian3<Real>& wgs);

// S-JTSK geocentric -> WGS84 geocentric, metres: the exact inverse of DatumShift.
template <class Real>
Cartesian3<Real> InverseDatumShift(const Cartesian3<Real>& bessel);

extern template Cartesian3<double> HelmertTransform<double>(const HelmertParameters&,
                                                            const Cartesian3<double>&);
extern template Cartesian3<TwoLanes> HelmertTransform<TwoLanes>(const HelmertParameters&,
                                                                const Cartesian3<TwoLanes>&);
extern template Cartesian3<FourLanes> HelmertTransform<FourLanes>(const HelmertParameters&,
                                                                  const Cartesian3<FourLanes>&);
extern template Cartesian3<double> InverseHelmertTransform<double>(const HelmertParameters&,
                                                                   const Cartesian3<double>&);
extern template Cartesian3<TwoLanes> InverseHelmertTransform<TwoLanes>(const HelmertParameters&,
                                                                       const Cartesian3<TwoLanes>&);
extern template Cartesian3<FourLanes> InverseHelmertTransform<FourLanes>(
    const HelmertParameters&, const Cartesian3<FourLanes>&);
extern template Cartesian3<double> DatumShift<double>(const Cartesian3<double>&);
extern template Cartesian3<TwoLanes> DatumShift<TwoLanes>(const Cartesian3<TwoLanes>&);
extern template Cartesian3<FourLanes> DatumShift<FourLanes>(const Cartesian3<FourLanes>&);
extern template Cartesian3<double> InverseDatumShift<double>(const Cartesian3<double>&);
extern template Cartesian3<TwoLanes> InverseDatumShift<TwoLanes>(const Cartesian3<TwoLanes>&);
extern template Cartesian3<FourLanes> InverseDatumShift<FourLanes>(const Cartesian3<FourLanes>&);

}  // namespace quelbex
