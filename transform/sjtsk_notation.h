// The notations in which S-JTSK planar coordinates reach people, and the one rule that tells them
// apart. Every front end reads a typed or filed pair through ReadSjtskPair.
#pragma once

namespace quelbex {

enum class SjtskNotation {
    XY,            // southing, westing: the Krovak order, both positive
    YX,            // westing first, as Czech lists print it, both positive
    MinusYMinusX,  // the negated east-north order of EPSG:5514
    MinusXMinusY,  // negated, Krovak order
};

enum class SjtskPairError {
    None,
    MixedSigns,   // one coordinate positive, the other negative
    OutsideArea,  // zero, not finite, or beyond the ranges of the Czech Republic and Slovakia
};

// Where S-JTSK is used (the Czech Republic and Slovakia) X and Y stay within these ranges, in
// metres. They are the Krovak image of the box 47.5..51.2 deg N, 12.0..22.7 deg E, which holds
// both countries, rounded outwards to 10 km. Inside that box X exceeds Y by at least 1.4 km, so
// the larger magnitude of a pair is always X.
inline constexpr double kSjtskMinX = 890000;
inline constexpr double kSjtskMaxX = 1380000;
inline constexpr double kSjtskMinY = 140000;
inline constexpr double kSjtskMaxY = 970000;

struct SjtskPair {
    double X = 0;  // m, southing, positive
    double Y = 0;  // m, westing, positive
    SjtskNotation notation = SjtskNotation::XY;
    SjtskPairError error = SjtskPairError::None;  // when not None, X, Y and notation mean nothing
};

// Two numbers in the order they were written -> X and Y as the Krovak projection has them. The
// one with the larger magnitude is X; both negative means the negated notations. Mixed signs, a
// zero, a non-finite number or a coordinate outside the ranges above is an error.
SjtskPair ReadSjtskPair(double first, double second);

// The error as a Czech phrase (UTF-8, lower case, no full stop) for a message that names the line
// or field; an empty string for None.
const char* SjtskPairErrorText(SjtskPairError error);

}  // namespace quelbex
