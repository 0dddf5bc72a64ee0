/*
 * Runs two tables of number pairs through ReadSjtskPair, one of pairs to accept and one of pairs
 * to refuse, and checks the Czech texts for the errors. An accepted row states the notation
 * expected and X and Y as positive metres, whatever order and signs were typed; a refused row
 * states the error alone. The trace names the row that fails, and the loop goes on to the next.
 */
#include "transform/sjtsk_notation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace quelbex {
namespace {

// The window's default point (X 1001120.168, Y 738666.782 m) in each notation, and the far
// corners of the area: Aš in the west (largest Y) and the east end of Slovakia (smallest Y).
struct NotationCase {
    double first, second;
    SjtskNotation notation;
    double x, y;
};

// The first four rows are one point typed four ways, so each must end in the same X and Y. The
// last two sit exactly on limits of the area, which therefore count as inside.
const NotationCase kNotations[] = {
    {1001120.168, 738666.782, SjtskNotation::XY, 1001120.168, 738666.782},
    {738666.782, 1001120.168, SjtskNotation::YX, 1001120.168, 738666.782},
    {-738666.782, -1001120.168, SjtskNotation::MinusYMinusX, 1001120.168, 738666.782},
    {-1001120.168, -738666.782, SjtskNotation::MinusXMinusY, 1001120.168, 738666.782},
    {1021000, 905000, SjtskNotation::XY, 1021000, 905000},
    {-172000, -1254000, SjtskNotation::MinusYMinusX, 1254000, 172000},
    {kSjtskMaxX, kSjtskMinY, SjtskNotation::XY, kSjtskMaxX, kSjtskMinY},
    {kSjtskMinY, kSjtskMinX, SjtskNotation::YX, kSjtskMinX, kSjtskMinY},
};

TEST(ReadSjtskPair, UnderstandsTheFourNotations) {
    for (const NotationCase& c : kNotations) {
        SCOPED_TRACE(testing::Message() << c.first << " " << c.second);
        const SjtskPair pair = ReadSjtskPair(c.first, c.second);
        EXPECT_EQ(pair.error, SjtskPairError::None);
        EXPECT_EQ(pair.notation, c.notation);
        // Compared exactly: a swap and a change of sign, all that a notation calls for, do not
        // round.
        EXPECT_EQ(pair.X, c.x);
        EXPECT_EQ(pair.Y, c.y);
    }
}

struct ErrorCase {
    double first, second;
    SjtskPairError error;
    const char* why;
};

// A negative zero beside a negative number is expected to fail on the area, not on the signs.
// Equal magnitudes are refused too, since they leave open which number is X.
const ErrorCase kErrors[] = {
    {1001120.168, -738666.782, SjtskPairError::MixedSigns, "positive X, negative Y"},
    {-738666.782, 1001120.168, SjtskPairError::MixedSigns, "negative Y, positive X"},
    {50.465671925, 14.3986261361111, SjtskPairError::OutsideArea, "WGS84 degrees typed instead"},
    {0, 738666.782, SjtskPairError::OutsideArea, "a zero"},
    {-0.0, -738666.782, SjtskPairError::OutsideArea, "a negative zero"},
    {NAN, 738666.782, SjtskPairError::OutsideArea, "not a number"},
    {INFINITY, 738666.782, SjtskPairError::OutsideArea, "infinite X"},
    {-INFINITY, -INFINITY, SjtskPairError::OutsideArea, "both infinite"},
    {1001120.168, 1001120.168, SjtskPairError::OutsideArea, "equal magnitudes"},
    {1390000, 500000, SjtskPairError::OutsideArea, "X south of the area"},
    {880000, 500000, SjtskPairError::OutsideArea, "X north of the area"},
    {1100000, 130000, SjtskPairError::OutsideArea, "Y east of the area"},
    {-975000, -1000000, SjtskPairError::OutsideArea, "Y west of the area"},
    {6691204, 3511596, SjtskPairError::OutsideArea, "latitude 0, longitude 0 projected"},
};

TEST(ReadSjtskPair, RefusesMixedSignsAndPairsOutsideTheArea) {
    for (const ErrorCase& c : kErrors) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(ReadSjtskPair(c.first, c.second).error, c.error);
    }
}

TEST(SjtskPairErrorText, NamesEveryErrorInCzech) {
    EXPECT_EQ(std::string(SjtskPairErrorText(SjtskPairError::None)), "");
    EXPECT_EQ(std::string(SjtskPairErrorText(SjtskPairError::MixedSigns)),
              "souřadnice S-JTSK mají různá znaménka");
    EXPECT_NE(std::string(SjtskPairErrorText(SjtskPairError::OutsideArea)).find("mimo oblast"),
              std::string::npos);
}

}  // namespace
}  // namespace quelbex
