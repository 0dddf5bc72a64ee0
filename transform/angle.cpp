#include "angle.h"

#include <cmath>

namespace quelbex {

namespace {
constexpr long double kRadiansPerDegree = 0.017453292519943295769236907684886127L;
constexpr long double kDegreesPerRadian = 57.295779513082320876798154814105170L;
// Multiplied, never divided: the division would round differently in the last bit.
constexpr long double kDegreesPerSecond = 1.0L / 3600.0L;
constexpr long double kDegreesPerMinute = 1.0L / 60.0L;
}  // namespace

double DegreesToRadians(long double angle) {
    return static_cast<double>(angle * kRadiansPerDegree);
}

long double RadiansToDegrees(double angle) {
    return angle * kDegreesPerRadian;
}

long double DmsToDegrees(double degrees, double minutes, double seconds) {
    const long double t = static_cast<long double>(minutes) * 60 + seconds;
    return t * kDegreesPerSecond + degrees;
}

DmsAngle SplitDegrees(double angle) {
    DmsAngle dms;
    dms.Degrees = std::floor(angle);
    const double fraction = angle - dms.Degrees;
    // The product is rounded to a double before the floor, so a fraction a hair below a whole
    // minute in base 2 gives the lower minute and seconds just below 60.
    const double minutes = fraction * 60;
    dms.Minutes = std::floor(minutes);
    dms.Seconds = static_cast<double>((fraction - dms.Minutes * kDegreesPerMinute) * 3600);
    return dms;
}

}  // namespace quelbex
