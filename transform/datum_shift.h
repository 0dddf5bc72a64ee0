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
// 1.58676" and 5.26110" held in radians (DefiningValues tests derive them). Source: the values
// this program has carried from its first version; which document first published these digits
// is not known here. PROJ's
// cct with the same parameters agrees within 0.1 mm (ProjCrossCheck).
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

// The definitions, here so that every lane type gets its own instantiations.

template <class Real>
Cartesian3<Real> HelmertTransform(const HelmertParameters& p, const Cartesian3<Real>& from) {
    return {(from.X + p.Rz * from.Y - p.Ry * from.Z) * p.Scale + p.Tx,
            (-p.Rz * from.X + from.Y + p.Rx * from.Z) * p.Scale + p.Ty,
            (p.Ry * from.X - p.Rx * from.Y + from.Z) * p.Scale + p.Tz};
}

template <class Real>
Cartesian3<Real> InverseHelmertTransform(const HelmertParameters& p, const Cartesian3<Real>& to) {
    // The matrix is I + K, K skew-symmetric with K v = v x r, r = (Rx, Ry, Rz). Since K r = 0 and
    // K^2 = r r^T - |r|^2 I, (I + K)(I - K + r r^T) = (1 + |r|^2) I: the inverse in closed form.
    const Real x = to.X - p.Tx;
    const Real y = to.Y - p.Ty;
    const Real z = to.Z - p.Tz;
    const Real rDotV = p.Rx * x + p.Ry * y + p.Rz * z;
    const double factor = 1 / (p.Scale * (1 + p.Rx * p.Rx + p.Ry * p.Ry + p.Rz * p.Rz));
    return {(x - p.Rz * y + p.Ry * z + p.Rx * rDotV) * factor,
            (p.Rz * x + y - p.Rx * z + p.Ry * rDotV) * factor,
            (-p.Ry * x + p.Rx * y + z + p.Rz * rDotV) * factor};
}

template <class Real>
Cartesian3<Real> DatumShift(const Cartesian3<Real>& wgs) {
    return HelmertTransform(kWgsToSjtsk, wgs);
}

template <class Real>
Cartesian3<Real> InverseDatumShift(const Cartesian3<Real>& bessel) {
    return InverseHelmertTransform(kWgsToSjtsk, bessel);
}

}  // namespace quelbex
