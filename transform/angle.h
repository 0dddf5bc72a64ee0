// Angle notations at the boundary of the transformation: radians inside it, decimal degrees in
// fields and files, degrees-minutes-seconds in the window.
#pragma once

#include "transform/extended.h"

namespace quelbex {

// Degrees, minutes and seconds of one angle. A negative angle has negative Degrees and
// non-negative Minutes and Seconds counted upward from it: -14.5 deg is -15 deg 30' 0".
struct DmsAngle {
    double Degrees = 0;  // largest whole number not greater than the angle
    double Minutes = 0;  // whole minutes, 0 to 59
    double Seconds = 0;  // remaining seconds with all their digits, 0 to below 60
};

// The constants are the 80-bit extended numbers nearest to pi/180, 180/pi, 1/3600 and 1/60, and
// the arithmetic is that format's, the same on every platform.

// angle (degrees) -> radians, rounded once to a double.
double DegreesToRadians(Extended angle);
// The same for a double, as every point read from a file is: the same bits, without forming the
// extended number in between (two per line of a file).
double DegreesToRadians(double angle);

// angle (radians) -> degrees, kept extended so that callers can format it without a double
// rounding in between.
Extended RadiansToDegrees(double angle);

// (degrees, minutes, seconds) -> decimal degrees: minutes and seconds are always added, whatever
// the sign of the degrees, and are not range-checked (10 deg 75' is 11.25 deg).
Extended DmsToDegrees(double degrees, double minutes, double seconds);

// decimal degrees -> DmsAngle. The seconds keep the noise of the base-2 arithmetic in their last
// digits (10.1 deg gives 10 deg 5' 59.9999999999987"). DmsToDegrees undoes it within 1e-12 deg
// for any angle between -360 and 360 deg.
DmsAngle SplitDegrees(double angle);

}  // namespace quelbex
