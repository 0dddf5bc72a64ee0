// The ten values a conversion computes, by name: the one list that the command-line output, the
// tests and the documentation are written from. In stage order.
#pragma once

#include <array>
#include <string_view>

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

}  // namespace quelbex
