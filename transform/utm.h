// Universal Transverse Mercator on the WGS84 ellipsoid, both ways: the grid that GPS receivers,
// army and tourist maps print. (The same series on GRS80 give ETRS89-TM33 and TM34:
// etrs89_grids.h; both take them from transverse_mercator.h.)
#pragma once

namespace quelbex {

// A point of the UTM grid. Easting and northing are metres with the false origin: easting
// 500 km on the zone's central meridian, northing 0 on the equator in the north and 10,000 km
// there in the south.
struct UtmPoint {
    int Zone = 0;       // 1..60, 6 deg wide, zone 1 from 180 deg W
    bool North = true;  // the hemisphere, which gives the false northing
    double Easting = 0;
    double Northing = 0;
};

// The zone of a point (degrees): by its longitude (180 deg E counts as 180 deg W), but 32 for
// Norway's west coast (56..64 deg N, 3..12 deg E) and 31, 33, 35 or 37 for Svalbard
// (72..84 deg N, 0..42 deg E).
int UtmZoneOf(double latitude, double longitude);

// The latitude band, C..X without I and O, 8 deg each from 80 deg S, X 12 deg to 84 deg N;
// 0 outside 80 deg S .. 84 deg N, where UTM gives way to the polar grid.
char UtmBandOf(double latitude);

// The southern edge (degrees) of a band letter, and its northern one; false for no band.
bool UtmBandLimits(char band, double& south, double& north);

// Whether a latitude (degrees) lies in a band, or no further outside it than `slack` metres
// north or south: a reference cut to a square may name a corner just across the band's edge.
bool InUtmBand(char band, double latitude, double slack);

// A point (degrees) in the given zone, which need not be its own: a neighbour's zone is valid
// some degrees beyond its edge. Krüger's series to sixth order in n, whose own error is below
// 5 nm within 3900 km of the central meridian (Karney, J. Geodesy 85, 2011); measured against
// PROJ's cct within 0.1 mm.
UtmPoint UtmFromWgs(double latitude, double longitude, int zone);

// As above in the point's own zone and hemisphere.
UtmPoint UtmFromWgs(double latitude, double longitude);

// Latitude and longitude (degrees, longitude -180..180) of a grid point.
void WgsFromUtm(const UtmPoint& point, double& latitude, double& longitude);

}  // namespace quelbex
