// The ČÚZK method: ETRS89 <-> S-JTSK through S-JTSK/05 and the ČÚZK correction table, to the
// centimetre (the office states 0.028 m for it) where the published seven parameters give a metre.
//
// ETRS89 latitude, longitude (and ellipsoidal height h, 0 unless given) -> GRS80 geocentric ->
// the exact inverse of EPSG transformation 5226 (S-JTSK/05 to ETRS89) -> S-JTSK/05 Bessel
// geodetic -> modified Křovák (S-JTSK/05 X05, Y05) -> the correction table backwards -> S-JTSK X,
// Y; with h also the normal height H = h - N in Baltic 1957 (Bpv), N from the quasigeoid
// CR-2005. The height moves X and Y by about 1.2 cm per kilometre of it. Against the reference
// values of the method (tests/transform/data/cuzk_vectors.tsv, heights_vectors.tsv) both
// directions agree within 2 micrometres and 1e-10 degree. Points whose interpolation needs a
// node of the table without a value (outside the Czech Republic), or, with a height, lie off the
// quasigeoid, are refused, never given a value.
#pragma once

#include <array>
#include <optional>

#include "transform/chain.h"
#include "transform/datum_shift.h"
#include "transform/geocentric.h"
#include "transform/inverse_conversion.h"
#include "transform/modified_krovak.h"
#include "transform/point_conversion.h"

namespace quelbex {

// GRS80, the ellipsoid of ETRS89: a 6378137 m, 1/f 298.257222101; b/a and a/b from those in
// 50-digit arithmetic, rounded once to double.
inline constexpr Ellipsoid kGrs80{6378137.0, 0.9966471893188177, 1.003364089837522};

// Bessel 1841 as EPSG defines it for S-JTSK/05: a 6377397.155 m, 1/f 299.1528128; b/a and a/b as
// for GRS80. (The published method's stored Bessel values differ from these by 0.08 mm in a.)
inline constexpr Ellipsoid kBessel1841Epsg{6377397.155, 0.9966572268178252, 1.003353984792593};

// EPSG transformation 5226, S-JTSK/05 to ETRS89 (1), coordinate frame: tx 572.213 m,
// ty 85.334 m, tz 461.940 m, rx -4.9732", ry -1.529", rz -5.2484", scale +3.5378 ppm; the
// rotations in radians (arc seconds times pi / 648000, rounded once to double).
inline constexpr HelmertParameters kSjtsk05ToEtrs89{572.213,
                                                    85.334,
                                                    461.940,
                                                    -2.4110753988939444e-05,
                                                    -7.412801184164805e-06,
                                                    -2.5444961239352887e-05,
                                                    1.0000035378};

// The stages the method shares with the published one: ETRS89 (GRS80) -> the exact inverse of
// EPSG 5226 -> S-JTSK/05 Bessel -> its Křovák plane, before the plane's correction.
inline constexpr ChainDefinition kCuzkChain{kGrs80, kSjtsk05ToEtrs89, true, kBessel1841Epsg,
                                            kSjtsk05Krovak};

enum class CuzkOutcome {
    Converted,
    // The point lies outside the correction table (or, with a height, the quasigeoid, whose
    // rectangle holds the whole table): no S-JTSK value exists for it.
    OutsideTable,
};

// ETRS89 latitude and longitude (radians) -> every computed field of `conversion`,
// named as ConvertPoint names them: WgsX..WgsZ the ETRS89 (GRS80) geocentric point, BesselX..
// BesselZ the S-JTSK/05 geocentric point, LatBessel, LonBessel its Bessel latitude and
// longitude, and KrovakX, KrovakY the final S-JTSK southing and westing after the table. Outside
// the table KrovakX and KrovakY are NaN and the outcome says so. LatWgs and LonWgs are the
// caller's, untouched. Without `height` the point lies on the ellipsoid (h = 0) and HeightBpv is
// untouched; with it (ETRS89 ellipsoidal height h, metres) the geocentric point is taken at h
// and HeightBpv is H = h - N (NaN, as KrovakX and KrovakY, when the point is refused). h = 0
// gives the same X and Y, to the bit, as no height.
CuzkOutcome ConvertPointCuzk(PointConversion& conversion, double latitude, double longitude,
                             std::optional<double> height = std::nullopt);

// The way back: S-JTSK X and Y (metres, positive southing and westing) -> every field of
// `conversion`, as ConvertInverse names them: KrovakX, KrovakY the given pair, LatBessel,
// LonBessel the S-JTSK/05 Bessel point (the table forwards, then the inverse modified Křovák),
// BesselX..BesselZ and WgsX..WgsZ the S-JTSK/05 and ETRS89 geocentric points, LatWgs, LonWgs the
// ETRS89 latitude and longitude in radians: the point at ETRS89 height 0 whose forward chain
// meets that Bessel point (EPSG 5226 forwards from the Bessel height at which it does). Outside
// the table every field but KrovakX, KrovakY is NaN and the outcome says so; so are they where
// the inverse projection finds no point (the outcome is then Converted with NaN angles, as for
// a pair without meaning).
// With `heightBpv` (the normal height H, metres) the point is the one at ETRS89 height h whose
// forward chain gives X, Y and H: h = H + N at that point, in HeightEtrs (NaN when refused),
// and H in HeightBpv; without it both are untouched and h is 0.
CuzkOutcome ConvertInverseCuzk(InverseConversion& conversion, double krovakX, double krovakY,
                               std::optional<double> heightBpv = std::nullopt);

// ETRS89 latitude, longitude (radians) and ellipsoidal height (m) -> S-JTSK/05 X05, Y05 (m,
// southing and westing with the 5,000,000 m constants, as EPSG 5515 orders them): the method's
// chain up to the modified projection, which needs no table.
PlanarPoint Sjtsk05FromEtrs89(double latitude, double longitude, double height = 0);

// The way back: X05, Y05 -> the ETRS89 latitude and longitude (radians) at height 0 whose
// forward chain gives them; NaN where the inverse projection or the rounds find no point.
Geographic Etrs89FromSjtsk05(PlanarPoint sjtsk05);

// A height or none for each lane.
using LaneHeights = std::optional<double>[kLaneCount];
using CuzkBatchOutcome = std::array<CuzkOutcome, kLaneCount>;

// kLaneCount points at once, for a stream of them: the values and outcomes of as many
// ConvertPointCuzk calls, to the bit, `records[i]` getting the point of `latitudes[i]`,
// `longitudes[i]` at `heights[i]`. The stages up to the projection run in lanes side by side
// (lane_chain.h); the plane correction, the table and the quasigeoid are then taken point by
// point. The records must be distinct.
CuzkBatchOutcome ConvertPointCuzkBatch(PointConversion* const (&records)[kLaneCount],
                                       const LaneValues& latitudes, const LaneValues& longitudes,
                                       const LaneHeights& heights);

// The way back for kLaneCount pairs at once, with or without a normal height each: the values
// and outcomes of as many ConvertInverseCuzk calls, to the bit. The table and the quasigeoid are
// taken pair by pair; the inverse projection, the start and the rounds of the iteration run in
// lanes, each lane stopping at its own round. The records must be distinct.
CuzkBatchOutcome ConvertInverseCuzkBatch(InverseConversion* const (&records)[kLaneCount],
                                         const LaneValues& xs, const LaneValues& ys,
                                         const LaneHeights& heightsBpv);

}  // namespace quelbex
