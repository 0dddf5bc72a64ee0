// Heights in the Czech Baltic system (Bpv, EPSG's "Baltic 1957 height") -> EVRF2007 and
// EVRF2019 and back: a constant offset and a small tilt plane, EPSG method 9483 "Vertical Offset
// and Slope" (method 1046 in the EPSG dataset).
#pragma once

namespace quelbex {

// One offset-and-slope transformation. The evaluation point is kept in whole degrees and
// minutes, exactly as published, and becomes radians through angle.h.
struct VerticalOffsetAndSlope {
    double Offset;                // A, m
    double LatitudeInclination;   // arc-seconds; positive: the offset grows northwards
    double LongitudeInclination;  // arc-seconds; positive: the offset grows eastwards
    double Latitude0Degrees, Latitude0Minutes;
    double Longitude0Degrees, Longitude0Minutes;
};

// Bpv -> EVRF2007, EPSG transformation 5202 (EuG-Cze).
inline constexpr VerticalOffsetAndSlope kBpvToEvrf2007{0.130, 0.026, 0.0, 49, 55, 15, 15};

// Bpv -> EVRF2019, EPSG transformation 9745 (EuG-Cze).
inline constexpr VerticalOffsetAndSlope kBpvToEvrf2019{0.142, 0.026, 0.006, 49, 55, 15, 15};

// The correction added to the source height at ETRS89 latitude and longitude (radians):
// A + I_phi rho0 (phi - phi0) + I_lambda nu0 (lambda - lambda0) cos(phi), with rho0 and nu0 the
// GRS80 radii of curvature in the meridian and the prime vertical at phi0, the inclinations in
// radians.
double VerticalCorrection(const VerticalOffsetAndSlope& p, double latitude, double longitude);

// Bpv height (m) -> EVRF height (m).
double EvrfFromBpv(const VerticalOffsetAndSlope& p, double heightBpv, double latitude,
                   double longitude);

// EVRF height (m) -> Bpv height (m): the same correction subtracted, exact since it depends on
// the position only.
double BpvFromEvrf(const VerticalOffsetAndSlope& p, double heightEvrf, double latitude,
                   double longitude);

}  // namespace quelbex
