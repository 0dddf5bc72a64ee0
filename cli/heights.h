// Heights on the command line (--heights, or a third number): only the ČÚZK method converts them,
// and GPX input has none that it could take.
#pragma once

#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/value_lines.h"
#include "fileconv/layouts.h"
#include "transform/conversion_method.h"

namespace quelbex {

inline constexpr std::string_view kHeightsOptionNeedsCuzk =
    "výšku převádí jen --method cuzk (elipsoidická výška h v ETRS89, normální výška H v Bpv); "
    "zveřejněné parametry převádějí body ve výšce 0";
inline constexpr std::string_view kHeightNotANumber =
    "výška musí být číslo v metrech s desetinnou tečkou";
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

// `point` and `inverse` take a height as a third plain number after two plain ones, or with
// --heights as the last operand; the operands before it are the pair in any notation.
inline bool StartsWithTwoPlainNumbers(const std::vector<std::string>& operands) {
    return operands.size() >= 2 && ParseNumberWord(operands[0]) && ParseNumberWord(operands[1]);
}

inline bool EndsInHeight(const std::vector<std::string>& operands, bool heightsOption) {
    return heightsOption || (operands.size() == 3 && StartsWithTwoPlainNumbers(operands));
}

// With --heights: too few operands for a pair and a height after it.
inline bool LacksHeight(const std::vector<std::string>& operands) {
    return operands.size() < 2 || (operands.size() == 2 && StartsWithTwoPlainNumbers(operands));
}

// The height that ends `words`, taken off them; nullopt when it is no finite number of metres.
inline std::optional<double> TakeHeight(std::vector<std::string>& words) {
    const std::optional<double> height = ParseNumberWord(words.back());
    words.pop_back();
    if (!height || !std::isfinite(*height)) {
        return std::nullopt;
    }
    return height;
}

}  // namespace quelbex
