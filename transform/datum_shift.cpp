#include "transform/datum_shift.h"

namespace quelbex {

template <class Real>
Cartesian3<Real> DatumShift(const Cartesian3<Real>& wgs) {
    return {(wgs.X + kShiftRz * wgs.Y - kShiftRy * wgs.Z) * kShiftScale + kShiftTx,
            (-kShiftRz * wgs.X + wgs.Y + kShiftRx * wgs.Z) * kShiftScale + kShiftTy,
            (kShiftRy * wgs.X - kShiftRx * wgs.Y + wgs.Z) * kShiftScale + kShiftTz};
}

template Cartesian3<double> DatumShift<double>(const Cartesian3<double>&);
template Cartesian3<TwoLanes> DatumShift<TwoLanes>(const Cartesian3<TwoLanes>&);

}  // namespace quelbex
