// One point's way back from S-JTSK to WGS84: Krovak plane -> Bessel 1841 geodetic -> S-JTSK
// geocentric -> inverse datum shift -> WGS84 geocentric -> WGS84 geodetic.
//
// The forward conversion starts from WGS84 height 0 and drops the Bessel height, so the way back
// looks for the WGS84 point at height 0 whose forward conversion gives the planar pair: the
// stages backwards with Bessel height 0 land within a few millimetres of it (the two ellipsoids'
// normals differ by a few arc seconds and the point lies tens of metres off the Bessel
// ellipsoid), and corrections measured through the forward stages close the rest. Over the
// Czech Republic and Slovakia forward then back returns the starting angles within 1e-11 deg.
#pragma once

#include "transform/lane_count.h"

namespace quelbex {

template <class Real>
struct InverseStages;

// Every value of one point's way back, in the order of the stages. Its angles are all the chain's
// results, in radians everywhere, and every writer turns them into degrees: RadiansToDegrees
// keeps the extended result for the nine decimals written, where a stored double of degrees
// would round twice. (The forward record's LatWgs/LonWgs are the input, kept in degrees.)
struct InverseConversion {
    double KrovakX = 0;     // m, southing as given (positive in the area)
    double KrovakY = 0;     // m, westing as given (positive in the area)
    double LatBessel = 0;   // rad, Bessel 1841, north positive
    double LonBessel = 0;   // rad, east of Greenwich positive
    double BesselX = 0;     // m, geocentric, S-JTSK (Bessel) frame
    double BesselY = 0;     // m
    double BesselZ = 0;     // m
    double WgsX = 0;        // m, WGS84 geocentric at height 0
    double WgsY = 0;        // m
    double WgsZ = 0;        // m
    double LatWgs = 0;      // rad, WGS84, north positive
    double LonWgs = 0;      // rad, east of Greenwich positive
    double HeightEtrs = 0;  // m, ETRS89 ellipsoidal height h, only when H was given (ČÚZK method)
    double HeightBpv = 0;   // m, the normal height H (Bpv) as given, only when it was
};

// S-JTSK X and Y (metres, positive southing and westing) -> every field of `conversion`.
// LatBessel and LonBessel are KrovakToBessel of the pair; the six geocentric fields and the WGS84
// angles are those of the point found, so that ConvertPoint of LatWgs, LonWgs gives the same six
// geocentric values and, within 1e-6 m, the pair. Where the inverse projection does not converge
// (10 Newton steps) or the corrections do not get below 1e-9 rad (10 rounds), and for a pair
// without a point (X = Y = 0, anything not finite), every field after KrovakY is NaN from the
// stage that failed on. Nothing ever traps.
void ConvertInverse(InverseConversion& conversion, double krovakX, double krovakY);

// kLaneCount pairs at once, as ConvertPointBatch does forward: bit-identical to as many
// ConvertInverse calls. `records[i]` gets the pair `xs[i]`, `ys[i]`; the records must be
// distinct.
void ConvertInverseBatch(InverseConversion* const (&records)[kLaneCount], const LaneValues& xs,
                         const LaneValues& ys);

// The given pair and the values of the way back's stages (chain.h) in their fields, as
// ConvertInverse stores them.
void StoreStages(InverseConversion& conversion, double krovakX, double krovakY,
                 const InverseStages<double>& stages);

}  // namespace quelbex
