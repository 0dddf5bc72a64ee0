// The plane correction of the modified Křovák projection of S-JTSK/05 (EPSG method 1042): the
// Křovák plane of S-JTSK/05 (its own cone-axis co-latitude) is moved by a polynomial of degree
// four, centred on X 1,089,000 m, Y 654,000 m, and given the false origin of 5,000,000 m on
// both axes.
#pragma once

#include "transform/krovak.h"

namespace quelbex {

// False northing and easting of S-JTSK/05, m.
inline constexpr double kSjtsk05FalseOrigin = 5000000.0;

// Křovák X, Y of the S-JTSK/05 projection (southing, westing, m, no false origin) -> S-JTSK/05
// X05, Y05 (m, with the false origin): X05 = X - dX + 5e6, Y05 = Y - dY + 5e6. dX, dY stay within
// 0.61 m over the correction table's area.
PlanarPoint ToModifiedPlane(PlanarPoint krovak);

// The inverse: X = X05 - 5e6 + dX, Y = Y05 - 5e6 + dY, with dX, dY evaluated at the corrected
// point rather than at the unknown uncorrected one, as the method defines it. Forward then
// inverse returns the point within 3 micrometres over the correction table's area and within
// 10 micrometres over X 900-1250 km, Y 400-950 km.
PlanarPoint FromModifiedPlane(PlanarPoint modified);

}  // namespace quelbex
