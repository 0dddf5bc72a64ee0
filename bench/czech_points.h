// The benchmarks' points: a 64 x 64 grid over the Czech Republic, in radians.
#pragma once

#include <vector>

#include "transform/angle.h"

namespace quelbex::bench {

struct RadianPoint {
    double lat, lon;
};

inline std::vector<RadianPoint> CzechPoints() {
    std::vector<RadianPoint> points;
    for (int i = 0; i < 64; ++i) {
        for (int j = 0; j < 64; ++j) {
            points.push_back({DegreesToRadians(48.55 + i * 2.5 / 64),   // 48.55 .. 51.05 N
                              DegreesToRadians(12.1 + j * 6.8 / 64)});  // 12.1 .. 18.9 E
        }
    }
    return points;
}

}  // namespace quelbex::bench
