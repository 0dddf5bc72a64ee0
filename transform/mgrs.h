// The Military Grid Reference System on WGS84: a UTM point named by its zone, band, the letters
// of its 100 km square (the "AA" lettering used with WGS84) and 1 to 5 digits of easting and
// northing within the square ("33U VR 49123 91234" is 1 m, "33U VR 4 9" 10 km).
#pragma once

#include <string>
#include <string_view>

#include "transform/utm.h"

namespace quelbex {

// The reference of a point (degrees) in its own zone, with `digits` (1..5) digits for each of
// easting and northing, cut off, not rounded, as the square it lies in: "33U VR 49123 91234".
// Empty outside the bands (80 deg S .. 84 deg N).
std::string MgrsOf(double latitude, double longitude, int digits);

struct MgrsReading {
    UtmPoint Point;     // the middle of the square the digits name
    char Band = 0;      // as written
    int Digits = 0;     // per coordinate, 0..5
    std::string Error;  // a Czech phrase as in WgsReading; empty when read
};

// A reference as above, with or without the spaces, letters in either case. Refused: a zone
// or band that does not exist, square letters outside the lettering of the zone, digit groups
// of unequal length or more than five each, and a square that lies outside its band. The point
// read is the middle of the square: "33U VR 49123 91234" is 449123.5 E 5591234.5 N.
MgrsReading ReadMgrs(std::string_view text);

}  // namespace quelbex
