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

// The ETRS89 family and S-JTSK/05, each value to the millimetre and parted by one blank:
// "S-JTSK/05" X05 Y05 (southing and westing with the 5,000,000 m constants, as EPSG 5515 orders
// them), "ETRS89-XYZ" X Y Z (geocentric, EPSG 4936), "ETRS89-TM33" and "ETRS89-TM34" northing
// easting (as EPSG 3045 and 3046), "ETRS89-LAEA" and "ETRS89-LCC" northing easting (EPSG 3035
// and 3034). ReadWgsNotation reads each back with its name before it.
enum class Etrs89Form { Sjtsk05, Xyz, Tm33, Tm34, Laea, Lcc };
inline constexpr std::string_view kEtrs89FormNames[] = {"S-JTSK/05",   "ETRS89-XYZ",  "ETRS89-TM33",
                                                        "ETRS89-TM34", "ETRS89-LAEA", "ETRS89-LCC"};

// Where a form is written (and read, `margin` degrees beyond, so that a point written on the edge
// of the area reads back from its rounded digits): S-JTSK/05 over the Czech Republic and Slovakia
// (47.5-51.5 deg N, 11.5-23 deg E), the grids over ETRS89's extent (EPSG's for 3035, 24.6-84.8 deg
// N, 35.6 deg W - 44.9 deg E), XYZ everywhere.
bool InEtrs89FormArea(Etrs89Form form, double latitude, double longitude, double margin = 0);

// An ETRS89 point (degrees, and the ellipsoidal height in metres that XYZ and S-JTSK/05 take, 0
// when none is given) in those forms, each where InEtrs89FormArea.
std::vector<NotationForm> Etrs89Forms(double latitude, double longitude, double height = 0);

// X and Y (metres, positive) to the millimetre as X Y, Y X, -Y -X (EPSG:5514) and -X -Y.
std::vector<NotationForm> SjtskForms(double x, double y);

}  // namespace quelbex
