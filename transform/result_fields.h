// The ten values a conversion computes, by name: the one list that the command-line output, the
// tests and the documentation are written from. In stage order; with a height (the ČÚZK method
// only) the height of the other system follows as the last value.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "transform/inverse_conversion.h"
#include "transform/point_conversion.h"

namespace quelbex {

enum class ResultUnit {
    Metre,
    Radian,  // presented in degrees everywhere outside the transformation
};

struct ResultField {
    std::string_view Name;
    double PointConversion::*Member;
    ResultUnit Unit;
};

inline constexpr std::array<ResultField, 10> kResultFields = {{
    {"WgsX", &PointConversion::WgsX, ResultUnit::Metre},
    {"WgsY", &PointConversion::WgsY, ResultUnit::Metre},
    {"WgsZ", &PointConversion::WgsZ, ResultUnit::Metre},
    {"BesselX", &PointConversion::BesselX, ResultUnit::Metre},
    {"BesselY", &PointConversion::BesselY, ResultUnit::Metre},
    {"BesselZ", &PointConversion::BesselZ, ResultUnit::Metre},
    {"LatBessel", &PointConversion::LatBessel, ResultUnit::Radian},
    {"LonBessel", &PointConversion::LonBessel, ResultUnit::Radian},
    {"KrovakX", &PointConversion::KrovakX, ResultUnit::Metre},
    {"KrovakY", &PointConversion::KrovakY, ResultUnit::Metre},
}};

// The ten and the normal height H (Bpv), when an ellipsoidal height was given.
inline constexpr ResultField kHeightBpvField = {"HeightBpv", &PointConversion::HeightBpv,
                                                ResultUnit::Metre};

// `fields` and `last` after them.
template <class Field, std::size_t N>
constexpr std::array<Field, N + 1> WithField(const std::array<Field, N>& fields, Field last) {
    std::array<Field, N + 1> result{};
    for (std::size_t i = 0; i < N; ++i) {
        result[i] = fields[i];
    }
    result[N] = last;
    return result;
}

inline constexpr std::array<ResultField, 11> kResultFieldsWithHeight =
    WithField(kResultFields, kHeightBpvField);

// The twelve values of the way back (InverseConversion), in the same way and in stage order.
struct InverseResultField {
    std::string_view Name;
    double InverseConversion::*Member;
    ResultUnit Unit;
};

inline constexpr std::array<InverseResultField, 12> kInverseResultFields = {{
    {"KrovakX", &InverseConversion::KrovakX, ResultUnit::Metre},
    {"KrovakY", &InverseConversion::KrovakY, ResultUnit::Metre},
    {"LatBessel", &InverseConversion::LatBessel, ResultUnit::Radian},
    {"LonBessel", &InverseConversion::LonBessel, ResultUnit::Radian},
    {"BesselX", &InverseConversion::BesselX, ResultUnit::Metre},
    {"BesselY", &InverseConversion::BesselY, ResultUnit::Metre},
    {"BesselZ", &InverseConversion::BesselZ, ResultUnit::Metre},
    {"WgsX", &InverseConversion::WgsX, ResultUnit::Metre},
    {"WgsY", &InverseConversion::WgsY, ResultUnit::Metre},
    {"WgsZ", &InverseConversion::WgsZ, ResultUnit::Metre},
    {"LatWgs", &InverseConversion::LatWgs, ResultUnit::Radian},
    {"LonWgs", &InverseConversion::LonWgs, ResultUnit::Radian},
}};

// The twelve and the ETRS89 ellipsoidal height h, when a normal height H was given.
inline constexpr InverseResultField kHeightEtrsField = {
    "HeightEtrs", &InverseConversion::HeightEtrs, ResultUnit::Metre};
inline constexpr std::array<InverseResultField, 13> kInverseResultFieldsWithHeight =
    WithField(kInverseResultFields, kHeightEtrsField);

}  // namespace quelbex
