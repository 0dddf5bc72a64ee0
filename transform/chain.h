// The stages shared by both methods, written once over the lane type (double for one point,
// Lanes for four or eight): geodetic on the source ellipsoid -> geocentric -> seven-parameter shift
// -> geocentric -> geodetic on the target ellipsoid -> Křovák plane, and the way back to the source
// point whose forward stages reach a given target point.
#pragma once

#include <limits>

#include "transform/datum_shift.h"
#include "transform/geocentric.h"
#include "transform/krovak.h"
#include "transform/lanes.h"

namespace quelbex {

// What makes one method's chain: the ellipsoids, the shift between their frames and the
// projection.
struct ChainDefinition {
    Ellipsoid Source;
    HelmertParameters Shift;
    bool ShiftBackwards;  // forward is the exact inverse of `Shift`, the way back `Shift` itself
    Ellipsoid Target;
    KrovakConstants Projection;
};

// The published method: WGS84 -> the country-wide seven parameters -> Bessel 1841 -> S-JTSK.
inline constexpr ChainDefinition kPublishedChain{kWgs84, kWgsToSjtsk, false, kBessel1841,
                                                 kSjtskKrovak};

template <class Real>
struct ForwardStages {
    Cartesian3<Real> Source;   // m, geocentric in the source frame
    Cartesian3<Real> Shifted;  // m, geocentric in the target frame
    Geographic2<Real> Target;  // rad, on the target ellipsoid
    Planar2<Real> Plane;       // m, Křovák southing and westing, no false origin
};

template <class Real>
struct InverseStages {
    Geographic2<Real> Target;  // rad, the projection's point on the target ellipsoid
    Geographic2<Real> Source;  // rad, the point found; NaN where the way back found none
    Cartesian3<Real> Source3;  // m, its geocentric values, as the forward stages have them
    Cartesian3<Real> Shifted;  // m
};

template <class Real>
Cartesian3<Real> ShiftForward(const ChainDefinition& chain, const Cartesian3<Real>& source) {
    return chain.ShiftBackwards ? InverseHelmertTransform(chain.Shift, source)
                                : HelmertTransform(chain.Shift, source);
}

template <class Real>
Cartesian3<Real> ShiftBack(const ChainDefinition& chain, const Cartesian3<Real>& shifted) {
    return chain.ShiftBackwards ? HelmertTransform(chain.Shift, shifted)
                                : InverseHelmertTransform(chain.Shift, shifted);
}

// The source point (radians, ellipsoidal height in metres: a double for every lane, or a Real of
// one per lane) -> the two geocentric stages, and on to the target ellipsoid.
template <class Real, class Height>
ForwardStages<Real> ToShifted(const ChainDefinition& chain, Real latitude, Real longitude,
                              Height height) {
    ForwardStages<Real> s;
    s.Source = GeographicToGeocentric<Real>(chain.Source, latitude, longitude, height);
    s.Shifted = ShiftForward(chain, s.Source);
    return s;
}

template <class Real, class Height>
ForwardStages<Real> ToTarget(const ChainDefinition& chain, Real latitude, Real longitude,
                             Height height) {
    ForwardStages<Real> s = ToShifted(chain, latitude, longitude, height);
    s.Target = GeocentricToGeographic(chain.Target, s.Shifted);
    return s;
}

// Every stage forward, to the plane.
template <class Real, class Height>
ForwardStages<Real> RunForward(const ChainDefinition& chain, Real latitude, Real longitude,
                               Height height) {
    ForwardStages<Real> s = ToTarget(chain, latitude, longitude, height);
    s.Plane = GeographicToKrovak<Real>(chain.Projection, s.Target.Latitude, s.Target.Longitude);
    return s;
}

// Where the way back starts: the target point taken at height 0 through the shift backwards.
// It lands within a few millimetres of the point sought: the ellipsoids' normals differ by a
// few arc seconds, and the point lies some tens of metres off the target ellipsoid.
template <class Real>
Geographic2<Real> StartBack(const ChainDefinition& chain, const Geographic2<Real>& target) {
    return GeocentricToGeographic(
        chain.Source, ShiftBack(chain, GeographicToGeocentric<Real>(chain.Target, target.Latitude,
                                                                    target.Longitude, 0.0)));
}

template <class Real>
struct FoundPoint {
    Geographic2<Real> Point;  // rad; NaN in the lanes that did not converge
    FlagsOf<Real> Converged;
};

// The rounds of the way back: corrections move the source angles by the target angles still
// missing. The forward stages change the target angles by (1 + q) times a change of the source
// ones, |q| < 3e-4 (the ellipsoids' radii and the shift's rotations and scale), so each round
// shrinks the error by that factor; one or two rounds are the rule, and a point that has not
// met `bound` after this many never will.
inline constexpr int kMaxRoundsBack = 10;

// The source point at `height` whose forward stages reach `target`, starting at `start`: rounds
// until a correction is below `bound` (rad) in both angles. Each lane stops on its own round and
// keeps its angles while the others go on, so it gets the steps a single point would.
template <class Real, class Height>
FoundPoint<Real> CloseOnTarget(const ChainDefinition& chain, const Geographic2<Real>& target,
                               Geographic2<Real> start, Height height, double bound) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    Geographic2<Real> point = start;
    FlagsOf<Real> done = Real{} < -inf;  // false in every lane
    for (int round = 0; round < kMaxRoundsBack && !All(done); ++round) {
        const Geographic2<Real> reached =
            ToTarget(chain, point.Latitude, point.Longitude, height).Target;
        const Real dLat = target.Latitude - reached.Latitude;
        const Real dLon = target.Longitude - reached.Longitude;
        point.Latitude = Where(done, point.Latitude, point.Latitude + dLat);
        point.Longitude = Where(done, point.Longitude, point.Longitude + dLon);
        done = Either(done, Both(Fabs(dLat) < bound, Fabs(dLon) < bound));
    }
    const Real nanReal = Real{} * nan;
    return {{Where(done, point.Latitude, nanReal), Where(done, point.Longitude, nanReal)}, done};
}

// The way back from the plane (Křovák southing and westing, no false origin) at source height 0:
// every stage, with the geocentric values of the point found.
template <class Real>
InverseStages<Real> RunInverse(const ChainDefinition& chain, Real x, Real y, double bound) {
    InverseStages<Real> s;
    s.Target = KrovakToGeographic<Real>(chain.Projection, x, y);
    s.Source = CloseOnTarget(chain, s.Target, StartBack(chain, s.Target), 0.0, bound).Point;
    const ForwardStages<Real> found = ToShifted(chain, s.Source.Latitude, s.Source.Longitude, 0.0);
    s.Source3 = found.Source;
    s.Shifted = found.Shifted;
    return s;
}

// The height above the ellipsoid of a height surface (a quasigeoid) at a source point (radians),
// metres; NaN off the surface's grid.
using SurfaceHeightAt = double (*)(double latitude, double longitude);

template <class Real>
struct InverseAtHeight {
    InverseStages<Real> Stages;
    Real Height;            // m, above the source ellipsoid: NaN where the way back found no point
    FlagsOf<Real> OffGrid;  // the surface has no height at the point: refused
};

// The way back at a height over a surface: the source point at ellipsoidal height h = `height`
// + N whose forward stages reach the plane's point. N is taken at the starting point, a few
// centimetres from the point found, where it differs by micrometres; and again at the point
// found, so that h and N belong to it (a micrometre of h moves the target angles by 1e-17 rad).
template <class Real>
InverseAtHeight<Real> RunInverseAtHeight(const ChainDefinition& chain, Real x, Real y, Real height,
                                         SurfaceHeightAt surface, double bound) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    InverseAtHeight<Real> r;
    InverseStages<Real>& s = r.Stages;
    s.Target = KrovakToGeographic<Real>(chain.Projection, x, y);
    const Geographic2<Real> start = StartBack(chain, s.Target);
    const Real startN = EachLane(surface, start.Latitude, start.Longitude);
    const FoundPoint<Real> found = CloseOnTarget(chain, s.Target, start, height + startN, bound);
    s.Source = found.Point;
    const Real foundN = EachLane(surface, s.Source.Latitude, s.Source.Longitude);
    r.OffGrid = Either(IsNan(startN), Both(found.Converged, IsNan(foundN)));
    r.Height = Where(found.Converged, height + foundN, Real{} * nan);
    const ForwardStages<Real> at =
        ToShifted(chain, s.Source.Latitude, s.Source.Longitude, r.Height);
    s.Source3 = at.Source;
    s.Shifted = at.Shifted;
    return r;
}

}  // namespace quelbex
