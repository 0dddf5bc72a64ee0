// A point written in each of the standard notations that ReadWgsNotation and ReadSjtskNotation
// read back: for the command line's notation mode and the window's "Kopírovat jako".
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quelbex {

struct NotationForm {
    std::string_view Name;   // a word for the command line: "Geocaching", "EPSG5514" …
    std::string_view Label;  // Czech, for a menu
    std::string Text;        // the point in this notation, UTF-8
};

// Latitude and longitude (degrees) as decimal degrees to 9 decimals (0.1 mm), degrees and
// minutes to 3 decimals in the geocaching form ("N 50° 27.940 E 014° 23.918", about 2 m), and
// degrees, minutes and seconds to 3 decimals ("50°27'56.419"N 14°23'55.054"E", about 3 cm).
std::vector<NotationForm> WgsForms(double latitude, double longitude);

// A WGS84 point (degrees) as a UTM grid reference to the millimetre, zone and band first
// ("33U 449123.456 5591234.567"), and as MGRS to the metre, cut off ("33U VR 49123 91234").
// None outside the bands, 80 deg S .. 84 deg N.
std::vector<NotationForm> GridForms(double latitude, double longitude);

// X and Y (metres, positive) to the millimetre as X Y, Y X, -Y -X (EPSG:5514) and -X -Y.
std::vector<NotationForm> SjtskForms(double x, double y);

}  // namespace quelbex
