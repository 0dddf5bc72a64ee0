// Two independent values carried through the same formulas side by side. The two chains of
// elementary functions then stand next to each other in the instruction stream, and the
// processor overlaps them; each lane gets exactly the operations a plain double would, so the
// results are bit-identical to two separate runs.
#pragma once

#include <cmath>

#include "transform/elementary/elementary.h"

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
    return {elementary::sin(x.first), elementary::sin(x.second)};
}
inline TwoLanes cos(TwoLanes x) {
    return {elementary::cos(x.first), elementary::cos(x.second)};
}
inline TwoLanes exp(TwoLanes x) {
    return {elementary::exp(x.first), elementary::exp(x.second)};
}
inline TwoLanes log(TwoLanes x) {
    return {elementary::log(x.first), elementary::log(x.second)};
}
inline TwoLanes atan(TwoLanes x) {
    return {elementary::atan(x.first), elementary::atan(x.second)};
}
inline TwoLanes sqrt(TwoLanes x) {
    return {std::sqrt(x.first), std::sqrt(x.second)};
}
inline TwoLanes atan2(TwoLanes y, TwoLanes x) {
    return {elementary::atan2(y.first, x.first), elementary::atan2(y.second, x.second)};
}
inline TwoLanes tanh(TwoLanes x) {
    return {elementary::tanh(x.first), elementary::tanh(x.second)};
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

// Four values side by side, for the same reason as TwoLanes: each lane gets exactly the
// operations of a plain double, so the results are bit-identical to four separate runs, while the
// four chains of elementary functions overlap in the processor.
struct FourLanes {
    double lane[4];
};

namespace lanes_detail {
template <class F>
FourLanes Each(FourLanes x, F f) {
    return {{f(x.lane[0]), f(x.lane[1]), f(x.lane[2]), f(x.lane[3])}};
}
template <class F>
FourLanes Each(FourLanes x, FourLanes y, F f) {
    return {{f(x.lane[0], y.lane[0]), f(x.lane[1], y.lane[1]), f(x.lane[2], y.lane[2]),
             f(x.lane[3], y.lane[3])}};
}
inline FourLanes All4(double x) {
    return {{x, x, x, x}};
}
}  // namespace lanes_detail

inline FourLanes operator+(FourLanes x, FourLanes y) {
    return lanes_detail::Each(x, y, [](double a, double b) { return a + b; });
}
inline FourLanes operator-(FourLanes x, FourLanes y) {
    return lanes_detail::Each(x, y, [](double a, double b) { return a - b; });
}
inline FourLanes operator*(FourLanes x, FourLanes y) {
    return lanes_detail::Each(x, y, [](double a, double b) { return a * b; });
}
inline FourLanes operator/(FourLanes x, FourLanes y) {
    return lanes_detail::Each(x, y, [](double a, double b) { return a / b; });
}
inline FourLanes operator+(double x, FourLanes y) {
    return lanes_detail::All4(x) + y;
}
inline FourLanes operator-(double x, FourLanes y) {
    return lanes_detail::All4(x) - y;
}
inline FourLanes operator*(double x, FourLanes y) {
    return lanes_detail::All4(x) * y;
}
inline FourLanes operator/(double x, FourLanes y) {
    return lanes_detail::All4(x) / y;
}
inline FourLanes operator+(FourLanes x, double y) {
    return x + lanes_detail::All4(y);
}
inline FourLanes operator-(FourLanes x, double y) {
    return x - lanes_detail::All4(y);
}
inline FourLanes operator*(FourLanes x, double y) {
    return x * lanes_detail::All4(y);
}
inline FourLanes operator/(FourLanes x, double y) {
    return x / lanes_detail::All4(y);
}
inline FourLanes operator-(FourLanes x) {
    return lanes_detail::Each(x, [](double a) { return -a; });
}

inline FourLanes sin(FourLanes x) {
    return lanes_detail::Each(x, [](double a) { return elementary::sin(a); });
}
inline FourLanes cos(FourLanes x) {
    return lanes_detail::Each(x, [](double a) { return elementary::cos(a); });
}
inline FourLanes exp(FourLanes x) {
    return lanes_detail::Each(x, [](double a) { return elementary::exp(a); });
}
inline FourLanes log(FourLanes x) {
    return lanes_detail::Each(x, [](double a) { return elementary::log(a); });
}
inline FourLanes atan(FourLanes x) {
    return lanes_detail::Each(x, [](double a) { return elementary::atan(a); });
}
inline FourLanes sqrt(FourLanes x) {
    return lanes_detail::Each(x, [](double a) { return std::sqrt(a); });
}
inline FourLanes atan2(FourLanes y, FourLanes x) {
    return lanes_detail::Each(y, x, [](double a, double b) { return elementary::atan2(a, b); });
}
inline FourLanes tanh(FourLanes x) {
    return lanes_detail::Each(x, [](double a) { return elementary::tanh(a); });
}
inline FourLanes fabs(FourLanes x) {
    return lanes_detail::Each(x, [](double a) { return std::fabs(a); });
}

struct FourFlags {
    bool lane[4];
};

inline FourFlags operator<(FourLanes x, double y) {
    return {{x.lane[0] < y, x.lane[1] < y, x.lane[2] < y, x.lane[3] < y}};
}
inline FourFlags operator>(FourLanes x, double y) {
    return {{x.lane[0] > y, x.lane[1] > y, x.lane[2] > y, x.lane[3] > y}};
}
inline FourFlags Both(FourFlags x, FourFlags y) {
    return {{x.lane[0] && y.lane[0], x.lane[1] && y.lane[1], x.lane[2] && y.lane[2],
             x.lane[3] && y.lane[3]}};
}
inline FourFlags Either(FourFlags x, FourFlags y) {
    return {{x.lane[0] || y.lane[0], x.lane[1] || y.lane[1], x.lane[2] || y.lane[2],
             x.lane[3] || y.lane[3]}};
}
inline bool All(FourFlags x) {
    return x.lane[0] && x.lane[1] && x.lane[2] && x.lane[3];
}
inline FourLanes Where(FourFlags condition, FourLanes whenTrue, FourLanes whenFalse) {
    FourLanes result;
    for (int i = 0; i < 4; ++i) {
        result.lane[i] = condition.lane[i] ? whenTrue.lane[i] : whenFalse.lane[i];
    }
    return result;
}

// The flag type of a Real: bool, TwoFlags or FourFlags.
template <class Real>
using FlagsOf = decltype(Real{} < 0.0);

}  // namespace quelbex
