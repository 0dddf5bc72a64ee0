// One point's way from WGS84 to S-JTSK: WGS84 geodetic -> WGS84 geocentric -> seven-parameter
// datum shift -> Bessel 1841 geodetic -> Krovak plane. Closed formulas, no iteration, no checks.
//
// Within the Czech Republic the result deviates from the true S-JTSK position by no more than
// 1 m (the datum shift is the published country-wide one). Measured against an independent
// implementation of the same chain the planar results agree within 0.1 mm over the whole country.
// Points elsewhere are converted by the same formulas and give finite numbers of no meaning.
#pragma once

#include "transform/lane_count.h"

namespace quelbex {

template <class Real>
struct ForwardStages;

// The hand-over between the stages and the commands. The callers keep their input point in
// LonWgs/LatWgs, in degrees everywhere (a file's numbers as read, the keyboard's as typed or
// summed from degrees, minutes and seconds) and hand the chain their radians; ConvertPoint neither
// reads nor writes those two and overwrites the other ten (named with their units in
// result_fields.h). HeightBpv is filled only by the ČÚZK method given a height.
//
// Degrees, not radians, because the WGS84 columns write the input's own numbers back: through
// radians and back, some of them come out one unit different in the last decimal written.
struct PointConversion {
    double BesselX = 0;    // m, geocentric, S-JTSK (Bessel) frame
    double BesselY = 0;    // m
    double BesselZ = 0;    // m
    double WgsX = 0;       // m, WGS84 geocentric; axis through lat 0, lon 0
    double WgsY = 0;       // m, axis through lat 0, lon 90 deg E
    double WgsZ = 0;       // m, axis through the north pole
    double LatBessel = 0;  // rad, Bessel 1841, north positive
    double LonBessel = 0;  // rad, east of Greenwich positive
    double KrovakX = 0;    // m, southing; positive in the Czech Republic, never stored negated
    double KrovakY = 0;    // m, westing; positive in the Czech Republic, never stored negated
    double LonWgs = 0;     // deg, the caller's input point, east of Greenwich positive
    double LatWgs = 0;     // deg, north positive
    double HeightBpv = 0;  // m, normal height H in Baltic 1957 (Bpv), only when h was given
};

// WGS84 latitude and longitude (radians) -> every computed field of `conversion`, height 0:
// GeodeticToGeocentric, DatumShift, GeocentricToBessel, BesselToKrovak, each working on the
// doubles stored by the one before. Non-finite angles give NaN in every computed field; nothing
// ever traps.
void ConvertPoint(PointConversion& conversion, double latitude, double longitude);

// kLaneCount points at once, for callers with a stream of them: bit-identical to as many
// ConvertPoint calls, with the chains side by side in vector instructions (lane_chain.h).
// `records[i]` gets the point of `latitudes[i]`, `longitudes[i]` (radians); the records must be
// distinct.
void ConvertPointBatch(PointConversion* const (&records)[kLaneCount], const LaneValues& latitudes,
                       const LaneValues& longitudes);

// The values of the forward stages (chain.h) in their fields, as ConvertPoint stores them.
void StoreStages(PointConversion& conversion, const ForwardStages<double>& stages);

}  // namespace quelbex
