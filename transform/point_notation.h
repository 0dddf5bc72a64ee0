// The notations in which people paste a point: WGS84 as decimal degrees, degrees and decimal
// minutes or degrees, minutes and seconds, and S-JTSK pairs as cadastral maps, GIS and lists
// print them. Every front end that reads a typed or pasted point reads it here. Texts are UTF-8.
#pragma once

#include <string>
#include <string_view>

#include "transform/sjtsk_notation.h"

namespace quelbex {

struct WgsReading {
    double Latitude = 0;   // deg, north positive
    double Longitude = 0;  // deg, east positive
    // Why the text is no point: a Czech phrase (lower case, no full stop) for a message that
    // names the text; empty when the point was read.
    std::string Error;
};

// A WGS84 point written in any of these forms, the two coordinates parted by a comma, a
// semicolon, a slash or white space:
// - decimal degrees ("50.465671925, 14.3986261361111", "50,465671925 14,3986261361111");
// - degrees and decimal minutes ("N 50° 27.940 E 014° 23.918", "N50 27.9403 E14 23.9176");
// - degrees, minutes and seconds ("50°27'56.419"N 14°23'55.054"E").
// Marks: ° º ˚ d for degrees, ′ ' ’ ´ m for minutes, ″ " '' ” s for seconds; without marks the
// numbers of one coordinate are degrees, minutes, seconds in turn. Hemispheres: N S E W (n e w)
// before or after each coordinate, or the Czech "s. š.", "j. š.", "v. d.", "z. d." after it; a
// minus sign (- or −) for south and west. Without hemispheres the latitude comes first.
// The decimal comma is read where no decimal point is in the text; a comma between two digits
// then is always decimal, so "50,14" is one number and no point.
// Refused, never read as another point: minutes or seconds of 60 or more, fractional degrees or
// minutes followed by more, a latitude beyond 90° or a longitude beyond 180°, two latitudes or
// two longitudes, a sign together with a hemisphere, and any text that does not split into two
// coordinates without guessing.
// A UTM or MGRS grid reference on WGS84 is read too: "33U 449123 5591234", "33U 449123,4
// 5591234,5", "33N 449123 5591234" (N or S for the hemisphere, but S for band S where the point
// lies in it), "UTM 33U E 449123 N 5591234", "33UVR4912391234", "33U VR 49123 91234" (MGRS as
// the middle of the square). Refused: a zone or band that does not exist, a band that disagrees
// with the northing, an easting outside 100..900 km, MGRS square letters outside the lettering
// and digit groups of unequal length.
WgsReading ReadWgsNotation(std::string_view text);

// A point in one of the forms of Etrs89Forms (notation_forms.h), its name first ("ETRS89-TM33
// 5590581.078 457319.166", "S-JTSK/05 6001119.988 5738666.759"), is read too: the numbers with
// a decimal point and an optional minus, parted by blanks or a comma or semicolon. Refused: too
// few or too many numbers, and a point outside the form's area.
// Whether the text starts with the name of such a form: then ReadWgsNotation reads it as one.
bool LooksLikeEtrs89Form(std::string_view text);

// Whether the text starts as a grid reference does (an optional "UTM", a zone and a letter,
// then two letters or a number of four or more digits): then ReadWgsNotation reads it as one.
bool LooksLikeGridReference(std::string_view text);

struct SjtskReading {
    double First = 0;   // m, the first number as written (signed)
    double Second = 0;  // m, the second number as written (signed)
    SjtskPair Pair;     // X and Y as understood; means nothing when Error is not empty
    std::string Error;  // as in WgsReading
};

// An S-JTSK pair in any of the four notations of ReadSjtskPair, the numbers parted as above,
// with the decimal point or comma, thousands parted by single spaces ("-738 666.78
// -1 001 120.17"), an optional "m" after a number, and optionally labelled ("Y: 738666,78,
// X: 1001120,17", "X = … Y = …", either order): labels, when given, say which is which, and a
// label X on the smaller number is refused.
SjtskReading ReadSjtskNotation(std::string_view text);

}  // namespace quelbex
