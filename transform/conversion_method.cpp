/*
 * Sends each conversion, single or batched, forward or back, to one of two methods and gives both
 * the same outcome type. The Cuzk branch passes heights on and translates the outcome it gets
 * back. The other branch converts without them, marks a requested output height NaN and reports
 * Converted. Nothing is kept between calls; the values go into the caller's records.
 */
#include "transform/conversion_method.h"

#include <limits>

namespace quelbex {

namespace {

// Anything but Converted becomes OutsideTable, so a further CuzkOutcome value would be reported as
// that too until it is mapped here.
MethodOutcome FromCuzk(CuzkOutcome outcome) {
    return outcome == CuzkOutcome::Converted ? MethodOutcome::Converted
                                             : MethodOutcome::OutsideTable;
}

BatchOutcome FromCuzk(const CuzkBatchOutcome& outcomes) {
    BatchOutcome result;
    for (int i = 0; i < kLaneCount; ++i) {
        result[i] = FromCuzk(outcomes[i]);
    }
    return result;
}

BatchOutcome AllConverted() {
    BatchOutcome result;
    result.fill(MethodOutcome::Converted);
    return result;
}

}  // namespace

MethodOutcome ConvertWith(ConversionMethod method, PointConversion& c, double latitude,
                          double longitude, std::optional<double> height) {
    if (method == ConversionMethod::Cuzk) {
        return FromCuzk(ConvertPointCuzk(c, latitude, longitude, height));
    }
    ConvertPoint(c, latitude, longitude);
    // Without a height this function leaves HeightBpv alone; NaN marks only a height that was
    // asked for.
    if (height) {
        c.HeightBpv = std::numeric_limits<double>::quiet_NaN();
    }
    return MethodOutcome::Converted;
}

MethodOutcome ConvertInverseWith(ConversionMethod method, InverseConversion& c, double krovakX,
                                 double krovakY, std::optional<double> heightBpv) {
    if (method == ConversionMethod::Cuzk) {
        return FromCuzk(ConvertInverseCuzk(c, krovakX, krovakY, heightBpv));
    }
    ConvertInverse(c, krovakX, krovakY);
    // The given height itself is not stored here, whereas ConvertInverseCuzk copies it to
    // HeightBpv.
    if (heightBpv) {
        c.HeightEtrs = std::numeric_limits<double>::quiet_NaN();
    }
    return MethodOutcome::Converted;
}

BatchOutcome ConvertBatchWith(ConversionMethod method,
                              PointConversion* const (&records)[kLaneCount],
                              const LaneValues& latitudes, const LaneValues& longitudes,
                              const LaneHeights& heights) {
    if (method == ConversionMethod::Cuzk) {
        return FromCuzk(ConvertPointCuzkBatch(records, latitudes, longitudes, heights));
    }
    ConvertPointBatch(records, latitudes, longitudes);
    // Tested lane by lane: with a height only at index 2, only records[2] gets NaN.
    for (int i = 0; i < kLaneCount; ++i) {
        if (heights[i]) {
            records[i]->HeightBpv = std::numeric_limits<double>::quiet_NaN();
        }
    }
    return AllConverted();
}

BatchOutcome ConvertInverseBatchWith(ConversionMethod method,
                                     InverseConversion* const (&records)[kLaneCount],
                                     const LaneValues& xs, const LaneValues& ys,
                                     const LaneHeights& heightsBpv) {
    if (method == ConversionMethod::Cuzk) {
        return FromCuzk(ConvertInverseCuzkBatch(records, xs, ys, heightsBpv));
    }
    // Heights play no part in this call, so lanes with and without one share it;
    // ConvertInverseCuzkBatch has to run them apart.
    ConvertInverseBatch(records, xs, ys);
    for (int i = 0; i < kLaneCount; ++i) {
        if (heightsBpv[i]) {
            records[i]->HeightEtrs = std::numeric_limits<double>::quiet_NaN();
        }
    }
    return AllConverted();
}

}  // namespace quelbex
