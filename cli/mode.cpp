#include "cli/mode.h"

#include <array>
#include <ostream>

#include "cli/file_mode.h"
#include "cli/point_mode.h"

namespace quelbex {

namespace {

constexpr std::array<Mode, 2> kModes = {{
    {"point", PointModeSynopsis, PointModeHelp, RunPointMode},
    {"file", FileModeSynopsis, FileModeHelp, RunFileMode},
}};

}  // namespace

std::span<const Mode> Modes() {
    return kModes;
}

int WrongCall(std::ostream& err, const Mode* mode, std::string_view what) {
    std::string usage;
    for (const Mode& m : kModes) {
        if (mode == nullptr || mode == &m) {
            usage += m.Synopsis();
        }
    }
    err << "quelbex-convert: " << what << "\nPoužití:\n"
        << usage << "Nápověda: quelbex-convert "
        << (mode == nullptr ? std::string() : std::string(mode->Name) + " ") << "--help\n";
    return 2;
}

}  // namespace quelbex
