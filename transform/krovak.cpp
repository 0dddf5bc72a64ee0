#include "transform/krovak.h"

#include "transform/formulas.h"

namespace quelbex {

PlanarPoint BesselToKrovak(double latitude, double longitude) {
    const formulas::Plane<double> p = formulas::BesselToKrovak(latitude, longitude);
    return {p.X, p.Y};
}

}  // namespace quelbex
