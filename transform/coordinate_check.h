// What counts as a WGS84 point: the one test that every reader of typed or file input applies
// before a point enters the conversion.
#pragma once

namespace quelbex {

// Latitude within -90..90 and longitude within -180..180 degrees, both ends included. NaN and the
// infinities fail (every comparison with NaN is false).
constexpr bool IsWgsCoordinate(double latitude, double longitude) {
    return latitude >= -90.0 && latitude <= 90.0 && longitude >= -180.0 && longitude <= 180.0;
}

}  // namespace quelbex
