/*
 * Runs the forward chain for one point or for kLaneCount points at once and copies the stages into
 * PointConversion records. Both ways store through StoreStages, so a field added there is filled
 * by both.
 */
#include "transform/point_conversion.h"

#include "transform/chain.h"
#include "transform/lane_chain.h"

namespace quelbex {

void StoreStages(PointConversion& c, const ForwardStages<double>& s) {
    c.WgsX = s.Source.X;
    c.WgsY = s.Source.Y;
    c.WgsZ = s.Source.Z;
    c.BesselX = s.Shifted.X;
    c.BesselY = s.Shifted.Y;
    c.BesselZ = s.Shifted.Z;
    c.LatBessel = s.Target.Latitude;
    c.LonBessel = s.Target.Longitude;
    c.KrovakX = s.Plane.X;
    c.KrovakY = s.Plane.Y;
}

void ConvertPoint(PointConversion& conversion, double latitude, double longitude) {
    StoreStages(conversion, RunForward<double>(kPublishedChain, latitude, longitude, 0.0));
}

void ConvertPointBatch(PointConversion* const (&records)[kLaneCount], const LaneValues& latitudes,
                       const LaneValues& longitudes) {
    // One height of 0 per lane, matching the 0.0 that ConvertPoint passes; otherwise the two could
    // not give identical results.
    static constexpr LaneValues kHeightZero = {};
    ForwardStages<double> stages[kLaneCount];
    LanesHere().Forward(kPublishedChain, latitudes, longitudes, kHeightZero, stages);
    for (int i = 0; i < kLaneCount; ++i) {
        StoreStages(*records[i], stages[i]);
    }
}

}  // namespace quelbex
