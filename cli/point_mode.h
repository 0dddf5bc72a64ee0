// `quelbex-convert point`: one WGS84 point, or a stream of them, through the whole chain with
// every intermediate value printed.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace quelbex {

struct OptionText;

// args: the words after "point": "LAT LON", or "-" with the options. Returns the exit status: 0,
// 1 when lines of `in` were skipped, 2 for a wrong call. Messages are Czech, on `err`.
int RunPointMode(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                 std::ostream& err);

std::string PointModeSynopsis();
std::string PointModeHelp();
std::vector<const OptionText*> PointModeOptions();

}  // namespace quelbex
