#include "transform/conversion_method.h"

#include <limits>

namespace quelbex {

namespace {

MethodOutcome FromCuzk(CuzkOutcome outcome) {
    return outcome == CuzkOutcome::Converted ? MethodOutcome::Converted
                                             : MethodOutcome::OutsideTable;
}

}  // namespace

MethodOutcome ConvertWith(ConversionMethod method, PointConversion& c, double latitude,
                          double longitude, std::optional<double> height) {
    if (method == ConversionMethod::Cuzk) {
        return FromCuzk(ConvertPointCuzk(c, latitude, longitude, height));
    }
    ConvertPoint(c, latitude, longitude);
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
    if (heightBpv) {
        c.HeightEtrs = std::numeric_limits<double>::quiet_NaN();
    }
    return MethodOutcome::Converted;
}

QuadOutcome ConvertQuadWith(ConversionMethod method, PointConversion* const (&records)[4],
                            const double (&latitudes)[4], const double (&longitudes)[4]) {
    if (method == ConversionMethod::Cuzk) {
        const std::array<CuzkOutcome, 4> outcomes =
            ConvertPointCuzkQuad(records, latitudes, longitudes);
        return {FromCuzk(outcomes[0]), FromCuzk(outcomes[1]), FromCuzk(outcomes[2]),
                FromCuzk(outcomes[3])};
    }
    ConvertPointQuad(records, latitudes, longitudes);
    return {MethodOutcome::Converted, MethodOutcome::Converted, MethodOutcome::Converted,
            MethodOutcome::Converted};
}

QuadOutcome ConvertInverseQuadWith(ConversionMethod method, InverseConversion* const (&records)[4],
                                   const double (&xs)[4], const double (&ys)[4]) {
    if (method == ConversionMethod::Cuzk) {
        const std::array<CuzkOutcome, 4> outcomes = ConvertInverseCuzkQuad(records, xs, ys);
        return {FromCuzk(outcomes[0]), FromCuzk(outcomes[1]), FromCuzk(outcomes[2]),
                FromCuzk(outcomes[3])};
    }
    ConvertInverseQuad(records, xs, ys);
    return {MethodOutcome::Converted, MethodOutcome::Converted, MethodOutcome::Converted,
            MethodOutcome::Converted};
}

}  // namespace quelbex
