// The ten values a conversion computes, by name: the one list that the command-line output, the
// tests and the documentation are written from. In stage order.
#pragma once

#include <array>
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

}  // namespace quelbex
