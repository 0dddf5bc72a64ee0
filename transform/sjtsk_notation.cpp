#include "transform/sjtsk_notation.h"

#include <cmath>

namespace quelbex {

SjtskPair ReadSjtskPair(double first, double second) {
    SjtskPair pair;
    const bool positive = first > 0 && second > 0;
    const bool negative = first < 0 && second < 0;
    if (!positive && !negative) {
        // NaN and zero compare false both ways, so only a true sign clash reaches MixedSigns.
        const bool mixed = (first > 0 && second < 0) || (first < 0 && second > 0);
        pair.error = mixed ? SjtskPairError::MixedSigns : SjtskPairError::OutsideArea;
        return pair;
    }
    const double a = std::fabs(first);
    const double b = std::fabs(second);
    const bool xFirst = a > b;
    pair.X = xFirst ? a : b;
    pair.Y = xFirst ? b : a;
    if (positive) {
        pair.notation = xFirst ? SjtskNotation::XY : SjtskNotation::YX;
    } else {
        pair.notation = xFirst ? SjtskNotation::MinusXMinusY : SjtskNotation::MinusYMinusX;
    }
    // Equal magnitudes cannot be told apart; no point of the area has them, and the ranges below
    // would let some through, so they are refused here.
    const bool inArea = a != b && pair.X >= kSjtskMinX && pair.X <= kSjtskMaxX &&
                        pair.Y >= kSjtskMinY && pair.Y <= kSjtskMaxY;
    if (!inArea) {
        pair.error = SjtskPairError::OutsideArea;
    }
    return pair;
}

const char* SjtskPairErrorText(SjtskPairError error) {
    switch (error) {
        case SjtskPairError::None:
            return "";
        case SjtskPairError::MixedSigns:
            return "souřadnice S-JTSK mají různá znaménka";
        case SjtskPairError::OutsideArea:
            return "souřadnice leží mimo oblast S-JTSK (X od 890 000 do 1 380 000 m, "
                   "Y od 140 000 do 970 000 m)";
    }
    return "";
}

}  // namespace quelbex
