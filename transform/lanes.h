// Two independent values carried through the same formulas side by side. The two chains of
// elementary functions then stand next to each other in the instruction stream, and the
// processor overlaps them; each lane gets exactly the operations a plain double would, so the
// results are bit-identical to two separate runs.
#pragma once

#include <cmath>

namespace quelbex {

struct TwoLanes {
    double first;
    double second;
};

inline TwoLanes operator+(TwoLanes x, TwoLanes y) {
    return {x.first + y.first, x.second + y.second};
}
inline TwoLanes operator-(TwoLanes x, TwoLanes y) {
    return {x.first - y.first, x.second - y.second};
}
inline TwoLanes operator*(TwoLanes x, TwoLanes y) {
    return {x.first * y.first, x.second * y.second};
}
inline TwoLanes operator/(TwoLanes x, TwoLanes y) {
    return {x.first / y.first, x.second / y.second};
}
inline TwoLanes operator+(double x, TwoLanes y) {
    return {x + y.first, x + y.second};
}
inline TwoLanes operator-(double x, TwoLanes y) {
    return {x - y.first, x - y.second};
}
inline TwoLanes operator*(double x, TwoLanes y) {
    return {x * y.first, x * y.second};
}
inline TwoLanes operator/(double x, TwoLanes y) {
    return {x / y.first, x / y.second};
}
inline TwoLanes operator+(TwoLanes x, double y) {
    return {x.first + y, x.second + y};
}
inline TwoLanes operator-(TwoLanes x, double y) {
    return {x.first - y, x.second - y};
}
inline TwoLanes operator*(TwoLanes x, double y) {
    return {x.first * y, x.second * y};
}
inline TwoLanes operator-(TwoLanes x) {
    return {-x.first, -x.second};
}

inline TwoLanes sin(TwoLanes x) {
    return {std::sin(x.first), std::sin(x.second)};
}
inline TwoLanes cos(TwoLanes x) {
    return {std::cos(x.first), std::cos(x.second)};
}
inline TwoLanes exp(TwoLanes x) {
    return {std::exp(x.first), std::exp(x.second)};
}
inline TwoLanes log(TwoLanes x) {
    return {std::log(x.first), std::log(x.second)};
}
inline TwoLanes atan(TwoLanes x) {
    return {std::atan(x.first), std::atan(x.second)};
}
inline TwoLanes sqrt(TwoLanes x) {
    return {std::sqrt(x.first), std::sqrt(x.second)};
}

}  // namespace quelbex
