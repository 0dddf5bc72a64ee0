#include "angle.h"

#include <cmath>

namespace quelbex {

namespace {
// Significand and exponent of the nearest 80-bit numbers, as an x86 compiler reads the decimal
// literals 0.017453292519943295769L and 57.295779513082320877L (the test checks them there).
constexpr Extended kRadiansPerDegree = Extended::FromParts(false, 0x8efa351294e9c8ae, -69);
constexpr Extended kDegreesPerRadian = Extended::FromParts(false, 0xe52ee0d31e0fbdc3, -58);
// 1/3600 and 1/60 rounded once; multiplied, never divided: the division would round differently
// in the last bit.
constexpr Extended kDegreesPerSecond = Extended::FromParts(false, 0x91a2b3c4d5e6f809, -75);
constexpr Extended kDegreesPerMinute = Extended::FromParts(false, 0x8888888888888889, -69);
}  // namespace

double DegreesToRadians(Extended angle) {
    return (angle * kRadiansPerDegree).ToDouble();
}

Extended RadiansToDegrees(double angle) {
    return Extended(angle) * kDegreesPerRadian;
}

Extended DmsToDegrees(double degrees, double minutes, double seconds) {
    const Extended t = Extended(minutes) * Extended(60.0) + Extended(seconds);
    return t * kDegreesPerSecond + Extended(degrees);
}

DmsAngle SplitDegrees(double angle) {
    DmsAngle dms;
    dms.Degrees = std::floor(angle);
    const double fraction = angle - dms.Degrees;
    // The product is rounded to a double before the floor, so a fraction a hair below a whole
    // minute in base 2 gives the lower minute and seconds just below 60.
    const double minutes = fraction * 60;
    dms.Minutes = std::floor(minutes);
    dms.Seconds =
        ((Extended(fraction) - Extended(dms.Minutes) * kDegreesPerMinute) * Extended(3600.0))
            .ToDouble();
    return dms;
}

}  // namespace quelbex
