/*
 * Moves geocentric points through a seven-parameter similarity and back, with one body for double
 * and the lane types. Forward, a point is rotated, scaled, then translated; the inverse takes the
 * translation off first, then undoes rotation and scale in one step. The two datum functions pass
 * the same kWgsToSjtsk to these, which is what makes them inverses of each other.
 */
#include "transform/datum_shift.h"

namespace quelbex {

template <class Real>
Cartesian3<Real> HelmertTransform(const HelmertParameters& p, const Cartesian3<Real>& from) {
    // With kWgsToSjtsk, (6378137, 0, 0) gives about (6377543.71, -248.37, -413.77): the Y row is
    // -Rz * 6378137 * Scale = -162.68, plus Ty = -85.69.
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
    // Undoes the scale and the 1 + |r|^2 left by the matrix product. That sum is at least 1, so
    // only a zero Scale makes the division fail. For kWgsToSjtsk |r|^2 is about 1.3e-9, or 8 mm
    // over 6378 km.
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
    // Takes the forward parameters as they are, not negated.
    return InverseHelmertTransform(kWgsToSjtsk, bessel);
}

// Explicit instantiations need the template bodies above them, and each may be defined only once
// in a program.
template Cartesian3<double> HelmertTransform<double>(const HelmertParameters&,
                                                     const Cartesian3<double>&);
template Cartesian3<TwoLanes> HelmertTransform<TwoLanes>(const HelmertParameters&,
                                                         const Cartesian3<TwoLanes>&);
template Cartesian3<FourLanes> HelmertTransform<FourLanes>(const HelmertParameters&,
                                                           const Cartesian3<FourLanes>&);
template Cartesian3<double> InverseHelmertTransform<double>(const HelmertParameters&,
                                                            const Cartesian3<double>&);
template Cartesian3<TwoLanes> InverseHelmertTransform<TwoLanes>(const HelmertParameters&,
                                                                const Cartesian3<TwoLanes>&);
template Cartesian3<FourLanes> InverseHelmertTransform<FourLanes>(const HelmertParameters&,
                                                                  const Cartesian3<FourLanes>&);
template Cartesian3<double> DatumShift<double>(const Cartesian3<double>&);
template Cartesian3<TwoLanes> DatumShift<TwoLanes>(const Cartesian3<TwoLanes>&);
template Cartesian3<FourLanes> DatumShift<FourLanes>(const Cartesian3<FourLanes>&);
template Cartesian3<double> InverseDatumShift<double>(const Cartesian3<double>&);
template Cartesian3<TwoLanes> InverseDatumShift<TwoLanes>(const Cartesian3<TwoLanes>&);
template Cartesian3<FourLanes> InverseDatumShift<FourLanes>(const Cartesian3<FourLanes>&);

}  // namespace quelbex
