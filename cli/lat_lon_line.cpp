#include "cli/lat_lon_line.h"

#include "fileconv/line_reader.h"
#include "fileconv/number_reader.h"

namespace quelbex {

std::optional<PointRecord> ParseLatLonLine(std::string_view line) {
    LineReader in(line);
    PointRecord r;
    if (!in.ReadNumber(r.Latitude)) {
        return std::nullopt;
    }
    // Something must part the numbers: "50-14" is no point.
    const std::optional<char> next = in.PeekNext();
    if (!next || !(IsBlank(*next) || *next == ',')) {
        return std::nullopt;
    }
    in.ReadComma();
    if (!in.ReadNumber(r.Longitude) || !in.OnlyBlanksLeft()) {
        return std::nullopt;
    }
    return r;
}

}  // namespace quelbex
