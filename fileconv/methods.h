// The conversion methods by name: the one table that the command line's --method, its help and
// the tests read. The first row is the default.
#pragma once

#include <array>
#include <string_view>

#include "transform/conversion_method.h"

namespace quelbex {

struct MethodRow {
    ConversionMethod Value;
    std::string_view Name;  // the command line's word for it
    std::string_view Help;  // Czech, for help texts; each '\n' starts a further line
    // The caption of the window's method tick, which chooses this method when ticked; empty for
    // the default, which the tick left clear chooses.
    std::string_view WindowLabel;
};

inline constexpr std::array<MethodRow, 2> kMethods = {{
    {ConversionMethod::Published, "published",
     "zveřejněné parametry z WGS84, asi 1 m;\npro ruční přijímače GPS", ""},
    {ConversionMethod::Cuzk, "cuzk",
     "přesný převod ČÚZK z ETRS89 přes\nS-JTSK/05 a opravnou tabulku, 0,028 m;\n"
     "pro RTK a katastr; body mimo oblast\ntabulky se nepřevedou",
     "Přesný převod\nČÚZK (ETRS89)"},
}};

}  // namespace quelbex
