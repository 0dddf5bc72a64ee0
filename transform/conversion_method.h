// The two ways from WGS84/ETRS89 to S-JTSK and back, behind one entry point per direction, so
// that the front ends choose a method once and never branch on it themselves.
//
//  - Published: the country-wide seven-parameter datum shift (point_conversion.h,
//    inverse_conversion.h); within about 1 m of the true S-JTSK position, for hand-held
//    receivers. Every point gets values.
//  - Cuzk: the office's method through S-JTSK/05 and its correction table (cuzk_conversion.h);
//    0.028 m as the office states it, for RTK work and the cadastre. Points outside the table
//    are refused.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "transform/cuzk_conversion.h"
#include "transform/inverse_conversion.h"
#include "transform/point_conversion.h"

namespace quelbex {

enum class ConversionMethod {
    Published,
    Cuzk,
};

// Whether a point got values; only the ČÚZK method ever refuses one.
enum class MethodOutcome {
    Converted,
    OutsideTable,  // no value exists for it: the ČÚZK table does not cover it
};

// What a user is told about a point that the ČÚZK method refuses; the one place of this text.
inline constexpr std::string_view kOutsideTableMessage =
    "Bod leží mimo oblast opravné tabulky ČÚZK";

// Latitude and longitude (radians, height 0) -> the ten computed fields of `conversion`, by
// `method`; LatWgs and LonWgs stay the caller's. Published is ConvertPoint and always converts;
// Cuzk is ConvertPointCuzk (the geocentric and Bessel fields are those of the ETRS89 ->
// S-JTSK/05 chain, KrovakX and KrovakY the final S-JTSK values; NaN outside the table).
// `height`, the ETRS89 ellipsoidal height (m), belongs to the ČÚZK method, which then fills
// HeightBpv as well; the published method has no heights (the front ends refuse the call): it
// converts at height 0 and sets HeightBpv NaN.
MethodOutcome ConvertWith(ConversionMethod method, PointConversion& conversion, double latitude,
                          double longitude, std::optional<double> height = std::nullopt);

// The way back: S-JTSK X and Y (metres, positive southing and westing) -> the twelve fields of
// `conversion`, by `method`. Published is ConvertInverse; Cuzk is ConvertInverseCuzk, with
// LatWgs and LonWgs the ETRS89 latitude and longitude. A pair outside the table is refused.
// `heightBpv`, the normal height H (m), belongs to the ČÚZK method, which then fills HeightEtrs;
// with the published method HeightEtrs is set NaN, as ConvertWith does.
MethodOutcome ConvertInverseWith(ConversionMethod method, InverseConversion& conversion,
                                 double krovakX, double krovakY,
                                 std::optional<double> heightBpv = std::nullopt);

// kLaneCount points or pairs at once, for a stream of them, each with a height or none: the same
// values and outcomes as as many single calls, `records[i]` for the i-th point
// (ConvertPointBatch and ConvertInverseBatch, or their ČÚZK forms). The records must be distinct.
using BatchOutcome = std::array<MethodOutcome, kLaneCount>;
BatchOutcome ConvertBatchWith(ConversionMethod method,
                              PointConversion* const (&records)[kLaneCount],
                              const LaneValues& latitudes, const LaneValues& longitudes,
                              const LaneHeights& heights);
BatchOutcome ConvertInverseBatchWith(ConversionMethod method,
                                     InverseConversion* const (&records)[kLaneCount],
                                     const LaneValues& xs, const LaneValues& ys,
                                     const LaneHeights& heightsBpv);

}  // namespace quelbex
