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
inline TwoLanes operator/(TwoLanes x, double y) {
    return {x.first / y, x.second / y};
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
inline TwoLanes atan2(TwoLanes y, TwoLanes x) {
    return {std::atan2(y.first, x.first), std::atan2(y.second, x.second)};
}
inline TwoLanes tanh(TwoLanes x) {
    return {std::tanh(x.first), std::tanh(x.second)};
}
inline TwoLanes fabs(TwoLanes x) {
    return {std::fabs(x.first), std::fabs(x.second)};
}

// A condition per lane, for iterations that stop each lane on its own: a lane that is done keeps
// its value while the other goes on, so it sees exactly the steps a plain double would. With
// Real = double the same code runs on plain bools.
struct TwoFlags {
    bool first;
    bool second;
};

inline TwoFlags operator<(TwoLanes x, double y) {
    return {x.first < y, x.second < y};
}
inline TwoFlags operator>(TwoLanes x, double y) {
    return {x.first > y, x.second > y};
}
inline TwoFlags Both(TwoFlags x, TwoFlags y) {
    return {x.first && y.first, x.second && y.second};
}
inline TwoFlags Either(TwoFlags x, TwoFlags y) {
    return {x.first || y.first, x.second || y.second};
}
inline bool All(TwoFlags x) {
    return x.first && x.second;
}
inline TwoLanes Where(TwoFlags condition, TwoLanes whenTrue, TwoLanes whenFalse) {
    return {condition.first ? whenTrue.first : whenFalse.first,
            condition.second ? whenTrue.second : whenFalse.second};
}

inline bool Both(bool x, bool y) {
    return x && y;
}
inline bool Either(bool x, bool y) {
    return x || y;
}
inline bool All(bool x) {
    return x;
}
inline double Where(bool condition, double whenTrue, double whenFalse) {
    return condition ? whenTrue : whenFalse;
}

// The flag type of a Real: bool or TwoFlags.
template <class Real>
using FlagsOf = decltype(Real{} < 0.0);

}  // namespace quelbex
