// GPX 1.1 output: one waypoint per point, for a receiver or a map site.
#pragma once

#include <optional>
#include <string_view>

#include "fileconv/writers/result_output.h"

namespace quelbex {

// Writes through `output`, which detects failed writes (see ResultOutput::Failed); lines end
// with CR LF like every file of the program. The texts are taken as UTF-8: XML's special
// characters are escaped, tabs and line breaks kept as character references, and each byte
// that is not part of valid UTF-8, each control character XML forbids and U+FFFE/U+FFFF become
// U+FFFD, so the file is well-formed whatever the bytes.
class GpxWriter {
  public:
    // Does not take ownership; the caller flushes `output` at the end.
    explicit GpxWriter(ResultOutput& output) : output_(output) {}

    // The XML declaration and the gpx start tag.
    void Begin();

    // A wpt with lat and lon to nine decimals (about 0.1 mm), `name` when not empty and
    // `description` as desc when not empty. Longitude 180 is written as -180, the same meridian,
    // which the schema requires. False, writing nothing, when a coordinate is not finite or out
    // of range. `elevation` (metres, three decimals), when given, is written as ele.
    bool WriteWaypoint(std::string_view name, double longitude, double latitude,
                       std::string_view description,
                       std::optional<double> elevation = std::nullopt);

    // The gpx end tag.
    void End();

  private:
    ResultOutput& output_;
};

// `text` as XML character data, under the rules above.
void PutXmlText(ResultOutput& output, std::string_view text);

}  // namespace quelbex
