// What quelbex-convert takes without a mode: its options and the help that lists every mode.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "cli/options.h"

namespace quelbex {

struct ProgramSettings {
    bool Version = false;
};

std::span<const Option<ProgramSettings>> ProgramOptions();

// The one-line description the help and the manual page start with.
inline constexpr std::string_view kProgramSummary = "převod souřadnic mezi WGS84 a S-JTSK";

// Everything `quelbex-convert --help` prints.
std::string ProgramHelp();

}  // namespace quelbex
