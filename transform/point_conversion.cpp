#include "transform/point_conversion.h"

#include "transform/chain.h"
#include "transform/four_lane_chain.h"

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

void ConvertPointQuad(PointConversion* const (&records)[4], const double (&latitudes)[4],
                      const double (&longitudes)[4]) {
    ForwardStages<double> stages[4];
    FourLanesHere().Forward(kPublishedChain, latitudes, longitudes, stages);
    for (int i = 0; i < 4; ++i) {
        StoreStages(*records[i], stages[i]);
    }
}

}  // namespace quelbex
