// The ČÚZK quasigeoid CR-2005: the height N of the quasigeoid above the ETRS89 ellipsoid (GRS80),
// 36.8 to 47.5 m over the Czech Republic, on a grid of 0.025 deg in longitude and 1/60 deg in
// latitude; H (Baltic 1957 normal height, Bpv) = h (ETRS89 ellipsoidal height) - N. Decoded
// from the shipped GeoTIFF at build time by quelbex_table_generator (transform/cuzk_table/).
// © ČÚZK – Czech Republic, licensed under Creative Commons Attribution 4.0.
#pragma once

#include "transform/height_grid.h"

namespace quelbex {

extern const HeightGrid kQuasigeoid;

}  // namespace quelbex
