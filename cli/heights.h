// Heights on the command line (--heights, or a third number): only the ČÚZK method converts them,
// and GPX input has none that it could take.
#pragma once

#include <string_view>

#include "fileconv/layouts.h"
#include "transform/conversion_method.h"

namespace quelbex {

inline constexpr std::string_view kHeightsOptionNeedsCuzk =
    "výšku převádí jen --method cuzk (elipsoidická výška h v ETRS89, normální výška H v Bpv); "
    "zveřejněné parametry převádějí body ve výšce 0";
inline constexpr std::string_view kHeightsOptionWithGpx =
    "--heights nelze použít se vstupem gpx: jeho ele není obecně elipsoidická výška ETRS89";

// Why a call with heights is wrong, or empty when it is not. `layout` is the input's, nullptr
// for the modes' own line forms.
inline std::string_view HeightsError(ConversionMethod method, const LayoutRow* layout) {
    if (method != ConversionMethod::Cuzk) {
        return kHeightsOptionNeedsCuzk;
    }
    if (layout != nullptr && layout->ReadHeight == nullptr) {
        return kHeightsOptionWithGpx;
    }
    return {};
}

}  // namespace quelbex
