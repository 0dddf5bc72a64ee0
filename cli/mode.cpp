/*
 * Keeps the table of modes and the shared endings of a call that does no work: WrongCall prints
 * the error with the usage and gives 2, and EndsBeforeWork applies it to parse errors and also
 * answers --help.
 */
#include "cli/mode.h"

#include <array>
#include <ostream>

#include "cli/file_mode.h"
#include "cli/inverse_mode.h"
#include "cli/options.h"
#include "cli/point_mode.h"
#include "fileconv/name_table.h"

namespace quelbex {

namespace {

constexpr std::array<Mode, 3> kModes = {{
    {"point", PointModeSynopsis, PointModeHelp, PointModeOptions, RunPointMode},
    {"file", FileModeSynopsis, FileModeHelp, FileModeOptions, RunFileMode},
    {"inverse", InverseModeSynopsis, InverseModeHelp, InverseModeOptions, RunInverseMode},
}};

}  // namespace

std::span<const Mode> Modes() {
    return kModes;
}

int WrongCall(std::ostream& err, std::string_view mode, std::string_view what) {
    std::string usage;
    for (const Mode& m : kModes) {
        // With an empty mode the usage of all modes is listed.
        if (mode.empty() || mode == m.Name) {
            usage += m.Synopsis();
        }
    }
    err << "quelbex-convert: " << what << "\nPoužití:\n"
        << usage << "Nápověda: quelbex-convert "
        << (mode.empty() ? std::string() : std::string(mode) + " ") << "--help\n";
    return 2;
}

std::optional<int> EndsBeforeWork(const ParsedCall& call, std::string_view mode, std::ostream& out,
                                  std::ostream& err) {
    if (!call.Error.empty()) {
        return WrongCall(err, mode, call.Error);
    }
    // A parse error has already won over --help; nullopt tells the mode to go on.
    if (!call.Help) {
        return std::nullopt;
    }
    const Mode* row = FindByName(kModes, mode);
    out << "Použití:\n" << (row != nullptr ? row->Help() : std::string());
    // Help that can't be written counts as a failure.
    return out.flush() ? 0 : 2;
}

}  // namespace quelbex
