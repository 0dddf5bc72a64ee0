// The ČÚZK correction table table_-y-x_3_v1710 (October 2017): offsets from S-JTSK to S-JTSK/05
// on a 2 km grid over the Czech Republic, in the Geodetic TIFF Grid form in which the PROJ project
// redistributes it (the file itself names its grid, bands, units and interpolation; nothing of
// it is typed in here). Decoded from the shipped GeoTIFF at build time by
// quelbex_table_generator (transform/cuzk_table/), so the program needs no data file.
// © ČÚZK – Czech Republic, licensed under Creative Commons Attribution 4.0.
#pragma once

#include "transform/offset_grid.h"

namespace quelbex {

extern const OffsetGrid kCuzkTable;

}  // namespace quelbex
