// What one step of a streaming point reader found.
#pragma once

namespace quelbex {

enum class ReadStep {
    Record,     // a point with its id, coordinates and rest
    BadRecord,  // a point or line that is not a valid record; only its line number is meaningful
    End,        // no more points: the input ended, or a fault stopped the reading
};

}  // namespace quelbex
