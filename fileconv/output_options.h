// The user's choices for the columns of a result file.
#pragma once

namespace quelbex {

struct OutputOptions {
    bool PlanarColumns = true;   // "-xkrov", "-ykrov": KrovakX, KrovakY
    bool ThirdQuadrant = false;  // write the planar values negated; acts only with PlanarColumns
    bool GeographicColumns = false;  // "ljtsk", "fijtsk": Bessel longitude, latitude in degrees
    bool WgsColumns = false;         // "lwgs84", "fiwgs84": the input's numbers as read
    bool HeaderLine = false;
    char Separator = ',';  // ',', ';' or '\t'
};

}  // namespace quelbex
