/*
 * Checks the reading of coordinates from pasted text and the writing of them in standard
 * notations. Tables of texts go through ReadWgsNotation and ReadSjtskNotation, which give either a
 * pair with an empty Error or a Czech message saying why the text was refused. The writers
 * WgsForms, GridForms, SjtskForms and Etrs89Forms are compared with fixed strings, and what they
 * write is then fed back to the readers. The two sides are therefore tied together: a change in a
 * written form must still be readable, and the order of the forms in each returned list matters,
 * as the tests index it.
 */
#include "transform/point_notation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <string_view>
#include <utility>

#include "transform/notation_forms.h"
#include "transform/utm.h"

namespace quelbex {
namespace {

// The window's default point, 50.465671925 N 14.3986261361111 E, as people paste it. Each
// notation rounds to its written digits: 0.001' is 1.7e-5 deg, 0.001" is 2.8e-7 deg.
constexpr double kLat = 50.465671925;
constexpr double kLon = 14.3986261361111;

// Expected values are in degrees, with south and west negative. A tolerance of 0 asks for the very
// same double, which decimal degrees can reach; minutes and seconds need room for their last
// written digit. For example 27.940' is 0.4656667 deg, 5.3e-6 away from the default latitude and
// so within 1e-5, while 27.9403' comes within 2.6e-7 and is held to 1e-6.
struct WgsCase {
    const char* text;
    double latitude, longitude;
    double tolerance;  // deg
};

// A comma between digits is decimal in "50,465671925 14,3986261361111", but separates the numbers
// once they have decimal dots or a space follows it. Without marks, four numbers split into two
// and two, six into three and three. Without hemispheres the latitude comes first, and one letter
// is enough to settle both coordinates. A minus covers the whole coordinate: "-14°30'" is -(14 +
// 30/60) = -14.5, not -13.5.
const WgsCase kAccepted[] = {
    // the examples that must read as the default point
    {"50.465671925, 14.3986261361111", kLat, kLon, 0},
    {"50,465671925 14,3986261361111", kLat, kLon, 0},
    {"N 50° 27.940 E 014° 23.918", kLat, kLon, 1e-5},
    {"N50 27.9403 E14 23.9176", kLat, kLon, 1e-6},
    {"50°27'56.419\"N 14°23'55.054\"E", kLat, kLon, 1e-6},
    {"50°27′56,419″ s. š., 14°23′55,054″ v. d.", kLat, kLon, 1e-6},
    {"14.3986261E, 50.4656719N", kLat, kLon, 1e-6},
    {"50.4656719N, 14.3986261E", kLat, kLon, 1e-6},
    // separators and white space
    {"50.465671925;14.3986261361111", kLat, kLon, 0},
    {"50,465671925;14,3986261361111", kLat, kLon, 0},
    {"50.465671925/14.3986261361111", kLat, kLon, 0},
    {"50.465671925,14.3986261361111", kLat, kLon, 0},
    {"  50.465671925\t14.3986261361111\r\n", kLat, kLon, 0},
    {"50.465671925\n14.3986261361111", kLat, kLon, 0},
    {"50,465671925; 14,3986261361111", kLat, kLon, 0},
    {"50,465671925, 14,3986261361111", kLat, kLon, 0},
    // marks and their look-alikes
    {"50º27'56.419\" 14º23'55.054\"", kLat, kLon, 1e-6},
    {"50˚27’56.419’’ 14˚23’55.054’’", kLat, kLon, 1e-6},
    {"50°27'56.419'' 14°23'55.054''", kLat, kLon, 1e-6},
    {"50d27m56.419s 14d23m55.054s", kLat, kLon, 1e-6},
    {"50° 27´ 56.419” 14° 23´ 55.054”", kLat, kLon, 1e-6},
    {"50° 27.940' 14° 23.918'", kLat, kLon, 1e-5},
    {"50° 27.940 14° 23.918", kLat, kLon, 1e-5},
    {"50 27.940 14 23.918", kLat, kLon, 1e-5},
    {"50 27 56.419 14 23 55.054", kLat, kLon, 1e-6},
    {"50.465671925° 14.3986261361111°", kLat, kLon, 0},
    // hemispheres: before, after, lower case, in any order, Czech
    {"N 50.465671925 E 14.3986261361111", kLat, kLon, 0},
    {"n50.465671925 e14.3986261361111", kLat, kLon, 0},
    {"E 14.3986261361111 N 50.465671925", kLat, kLon, 0},
    {"50.465671925 N 14.3986261361111 E", kLat, kLon, 0},
    {"50.465671925 s.š. 14.3986261361111 v.d.", kLat, kLon, 0},
    {"14.3986261361111 v. d., 50.465671925 s. š.", kLat, kLon, 0},
    {"50.465671925N 14.3986261361111", kLat, kLon, 0},
    {"14.3986261361111E 50.465671925", kLat, kLon, 0},
    {"+50.465671925 +14.3986261361111", kLat, kLon, 0},
    // south and west by letter or sign
    {"S 33° 51.540 W 070° 30.000", -(33 + 51.54 / 60), -70.5, 1e-9},
    {"-33.859, -70.5", -33.859, -70.5, 0},
    {"−33.859 −70.5", -33.859, -70.5, 0},
    {"33°51'32.4\" j. š. 70°30' z. d.", -(33 + 51.54 / 60), -70.5, 1e-9},
    {"-14°30' 0°", -14.5, 0, 1e-12},
    {"50N14E", 50, 14, 0},
    // the ends of the ranges
    {"90 180", 90, 180, 0},
    {"-90 -180", -90, -180, 0},
    {"0 0", 0, 0, 0},
};

TEST(ReadWgsNotation, ReadsEveryCommonNotation) {
    for (const WgsCase& c : kAccepted) {
        SCOPED_TRACE(c.text);
        const WgsReading reading = ReadWgsNotation(c.text);
        // An ASSERT leaves the whole test at the first refused text, since its coordinates would
        // mean nothing; the cases after it are then not run.
        ASSERT_EQ(reading.Error, "");
        EXPECT_NEAR(reading.Latitude, c.latitude, c.tolerance);
        EXPECT_NEAR(reading.Longitude, c.longitude, c.tolerance);
    }
}

TEST(ReadWgsNotation, DecimalDegreesAreTheDoubleOfTheirDigits) {
    // no arithmetic on a lone number: the same double as the file readers give
    const WgsReading reading = ReadWgsNotation("50,465671925 14,3986261361111");
    // Exact comparison on purpose: the literals have the digits of the text with a dot for the
    // comma, so a difference in the last bit fails.
    EXPECT_EQ(reading.Latitude, 50.465671925);
    EXPECT_EQ(reading.Longitude, 14.3986261361111);
}

// Shared by the refusal tables for WGS, grid and S-JTSK texts. The message is compared in full,
// including the part of the input it quotes, so rewording one means changing its row here.
struct RefusedCase {
    const char* text;
    const char* message;  // the whole Czech message
};

// "50,14" counts as the single number 50.14, because a comma with digits on both sides and no
// space reads as decimal, while "50, 14, 3" holds three numbers. Three unmarked numbers cannot be
// shared out evenly, and eight would give four to each coordinate, one more than degrees, minutes
// and seconds. In "50,5,14,2" each comma could be decimal or a separator, so the text is refused
// and the message advises a space or a semicolon. Text with two faults gets one message, so the
// order of the reader's checks shows here.
const RefusedCase kRefusedWgs[] = {
    {"", "text neobsahuje žádné číslo"},
    {"   ", "text neobsahuje žádné číslo"},
    {"50.465671925", "text obsahuje jen jedno číslo, ne dvojici souřadnic"},
    {"50,14", "text obsahuje jen jedno číslo, ne dvojici souřadnic"},
    {"50 27.940 14", "čísla nelze bez značek ° ' \" rozdělit na dvě souřadnice"},
    {"1 2 3 4 5 6 7 8", "čísla nelze bez značek ° ' \" rozdělit na dvě souřadnice"},
    {"N 50° 27.940", "text obsahuje jen jednu souřadnici se světovou stranou"},
    {"50° 27.940'", "text obsahuje jen jednu souřadnici"},
    {"50, 14, 3", "text obsahuje víc než dvě souřadnice"},
    {"50° 14° 3°", "text obsahuje víc než dvě souřadnice"},
    // minutes and seconds of 60 or more
    {"N 50° 60.000 E 014° 23.918", "minuty „60.000“ nejsou menší než 60"},
    {"50°27'60\"N 14°23'55\"E", "vteřiny „60“ nejsou menší než 60"},
    {"50 75 14 23", "minuty „75“ nejsou menší než 60"},
    // beyond the ranges
    {"90.5, 14", "zeměpisná šířka leží mimo rozsah -90° až 90°"},
    {"14 E, 91 N", "zeměpisná šířka leží mimo rozsah -90° až 90°"},
    {"50, 180.5", "zeměpisná délka leží mimo rozsah -180° až 180°"},
    // two of one kind
    {"50.1N 14.2S", "obě souřadnice jsou zeměpisné šířky (N/S)"},
    {"E 50.1 W 14.2", "obě souřadnice jsou zeměpisné délky (E/W)"},
    {"50.1 s. š. 14.2 j. š.", "obě souřadnice jsou zeměpisné šířky (N/S)"},
    // sign and hemisphere, signs inside a coordinate
    {"-50.1N 14.2E", "záporné číslo „-50.1“ se světovou stranou"},
    {"50° -27' 14° 23'", "znaménko smí stát jen před stupni, ne před „-27“"},
    {"- 50 14", "znaménko „-“ nestojí před číslem"},
    // fractions followed by more, marks out of order
    {"50.5° 27' 14° 23'", "desetinná stupně „50.5“ nemohou mít za sebou další čísla"},
    {"50° 27.5' 56\" 14° 23' 55\"", "desetinná minuty „27.5“ nemohou mít za sebou další čísla"},
    {"N 27' 50° E 14°", "souřadnici chybějí stupně"},
    {"N 50° 56\" 27' E 14°", "stupně, minuty a vteřiny jedné souřadnice nejdou po sobě"},
    {"50° 27' 56\" 12 14° 23'", "text obsahuje víc než dvě souřadnice"},
    {"N 50 27 56 12 E 14", "souřadnice má víc čísel než stupně, minuty a vteřiny"},
    {"° 50 14", "značka „°“ nestojí za číslem"},
    {"50°° 14", "značka „°“ nestojí za číslem"},
    // decimal symbols that leave a doubt
    {"50,5,14,2",
     "nelze rozhodnout, která čárka v „50,5,1“ je desetinná (oddělte souřadnice "
     "mezerou nebo středníkem)"},
    {"50.5.1 14", "číslo „50.5.1“ má více desetinných teček"},
    // hemispheres out of place
    {"N 50 14 E", "za světovou stranou chybí číslo"},
    {"N E 50 14", "dvě světové strany za sebou"},
    {"50N E14", "světové strany stojí jednou před a jednou za číslem"},
    {"N 50 14 v. d.", "světové strany stojí jednou před a jednou za číslem"},
    {"N, 50 14", "oddělovač „,“ nestojí mezi souřadnicemi"},
    {"s. š. 50 14", "světová strana „s. š.“ nestojí u čísla"},
    {"50,, 14", "oddělovač „,“ nestojí mezi souřadnicemi"},
    {"; 50 14", "oddělovač „;“ nestojí mezi souřadnicemi"},
    // text that is no notation
    {"50.1 14.2 Praha", "neznámý znak „P“"},
    {"50.1 × 14.2", "neznámý znak „×“"},
    {"1e5 14", "číslo s exponentem není souřadnice"},
    {"5.05E+1 14", "číslo s exponentem není souřadnice"},
    {"Nord 50 14", "neznámý znak „o“"},
};

TEST(ReadWgsNotation, RefusesWhatItCannotReadWithoutGuessing) {
    for (const RefusedCase& c : kRefusedWgs) {
        SCOPED_TRACE(c.text);
        const WgsReading reading = ReadWgsNotation(c.text);
        EXPECT_EQ(reading.Error, c.message);
    }
}

// The point lists zone, true for the northern hemisphere, easting and northing in metres. For MGRS
// it is the middle of the named square, whose size follows from the number of digits: "33U VR 491
// 912" has three for each axis, so steps of 100 m, and 449100, 5591200 gain 50 m each to give
// 449150, 5591250. Five digits mean 1 m squares and add 0.5 m.
struct GridCase {
    const char* text;
    UtmPoint point;
};

// The point of the map portals' example, 33U 449123 5591234, as receivers and portals write it.
const GridCase kAcceptedGrid[] = {
    {"33U 449123 5591234", {33, true, 449123, 5591234}},
    {"33U 449123,4 5591234,5", {33, true, 449123.4, 5591234.5}},
    {"33U 449123.4 5591234.5", {33, true, 449123.4, 5591234.5}},
    {"33N 449123 5591234", {33, true, 449123, 5591234}},
    {"33n 449123 5591234", {33, true, 449123, 5591234}},
    {"UTM 33U E 449123 N 5591234", {33, true, 449123, 5591234}},
    {"33 U 449123; 5591234", {33, true, 449123, 5591234}},
    {"  33U 449123 5591234 m\n", {33, true, 449123, 5591234}},
    // MGRS names a square, read as its middle
    {"33UVR4912391234", {33, true, 449123.5, 5591234.5}},
    {"33U VR 49123 91234", {33, true, 449123.5, 5591234.5}},
    {"UTM 33U VR 491 912", {33, true, 449150, 5591250}},
    // the southern hemisphere: by S, or by a band south of N; S is band S (32..40 deg N) for
    // the points that lie in that band
    {"56S 334000 6248000", {56, false, 334000, 6248000}},
    {"56H 334000 6248000", {56, false, 334000, 6248000}},
    {"33S 449123 3000000", {33, false, 449123, 3000000}},
    {"33S 449123 4000000", {33, true, 449123, 4000000}},
    {"34U 331000 5485000", {34, true, 331000, 5485000}},
};

TEST(ReadWgsNotation, ReadsUtmAndMgrsReferences) {
    for (const GridCase& c : kAcceptedGrid) {
        SCOPED_TRACE(c.text);
        const WgsReading reading = ReadWgsNotation(c.text);
        ASSERT_EQ(reading.Error, "");
        double lat = 0;
        double lon = 0;
        // The expected angles are computed from the table's point, so the exact comparison below
        // checks how zone, hemisphere and metres were read from the text and says nothing about
        // the accuracy of the projection.
        WgsFromUtm(c.point, lat, lon);
        EXPECT_EQ(reading.Latitude, lat);
        EXPECT_EQ(reading.Longitude, lon);
    }
}

// Each part may be valid alone and still contradict another. Band T ends at 48 deg N, while
// northing 5591234 lies near 50.5 deg N, so both "33T" rows are refused. Zone 33 uses the column
// letters S to Z: V is the fourth and stands for 400 000 m, but A names no square there. The
// digits "4912 91234" number nine, which cannot be halved into easting and northing.
const RefusedCase kRefusedGrid[] = {
    {"61U 449123 5591234", "zóna UTM „61“ neexistuje (zóny jsou 1 až 60)"},
    {"0U 449123 5591234", "zóna UTM „0“ neexistuje (zóny jsou 1 až 60)"},
    {"33Y 449123 5591234",
     "šířkové pásmo „Y“ neexistuje (pásma jsou C až X bez I a O, N a S pro polokouli)"},
    {"33T 449123 5591234", "severní souřadnice „5591234“ neleží v šířkovém pásmu „T“"},
    {"33K 449123 5591234", "severní souřadnice „5591234“ neleží v šířkovém pásmu „K“"},
    {"33U 49123 5591234", "východní souřadnice „49123“ je mimo rozsah zóny (100 000 až 900 000 m)"},
    {"33U 950000 5591234",
     "východní souřadnice „950000“ je mimo rozsah zóny (100 000 až 900 000 m)"},
    {"33N 449123 12000000", "severní souřadnice „12000000“ je větší než 10 000 000 m"},
    {"33U 449123", "souřadnicím UTM chybí severní souřadnice"},
    {"33U 449123 5591234 12", "za souřadnicemi UTM je navíc „12“"},
    {"33U VR 4912 91234", "skupiny číslic MGRS „491291234“ nemají stejnou délku"},
    {"33UAR4912391234", "písmena čtverce MGRS „AR“ v zóně 33 neexistují"},
    {"33TVR4912391234", "čtverec MGRS „VR“ neleží v šířkovém pásmu „T“"},
    {"61UVR4912391234", "zóna UTM „61“ neexistuje (zóny jsou 1 až 60)"},
};

TEST(ReadWgsNotation, RefusesGridReferencesThatDoNotExist) {
    for (const RefusedCase& c : kRefusedGrid) {
        SCOPED_TRACE(c.text);
        const WgsReading reading = ReadWgsNotation(c.text);
        EXPECT_EQ(reading.Error, c.message);
        // The latitude stays 0 although the text held numbers, so no half-read value comes out
        // beside the message.
        EXPECT_EQ(reading.Latitude, 0);
    }
}

// X 1001120.17, Y 738666.78 as cadastral maps, GIS and lists print it.
struct SjtskCase {
    // Keeps apart what was written and what it means. First and Second follow the order and signs
    // of the text, while the pair is positive and put on its axes by label or, without labels, by
    // size. So "-738 666.78 -1 001 120.17" gives first -738666.78 and second -1001120.17, but x
    // 1001120.17 and y 738666.78.
    const char* text;
    double first, second;  // as written
    double x, y;
};

const SjtskCase kAcceptedSjtsk[] = {
    {"Y: 738666,78, X: 1001120,17", 738666.78, 1001120.17, 1001120.17, 738666.78},
    {"X = 1001120.17 Y = 738666.78", 1001120.17, 738666.78, 1001120.17, 738666.78},
    {"y=738666.78; x=1001120.17", 738666.78, 1001120.17, 1001120.17, 738666.78},
    {"X: -1001120.17 Y: -738666.78", -1001120.17, -738666.78, 1001120.17, 738666.78},
    {"-738 666.78 -1 001 120.17", -738666.78, -1001120.17, 1001120.17, 738666.78},
    {"738 666,78 1 001 120,17", 738666.78, 1001120.17, 1001120.17, 738666.78},
    {"738\u00A0666,78; 1\u00A0001\u00A0120,17", 738666.78, 1001120.17, 1001120.17, 738666.78},
    {"1 001 120 738 666", 1001120, 738666, 1001120, 738666},
    {"1001120.17 738666.78", 1001120.17, 738666.78, 1001120.17, 738666.78},
    {"738666.78, 1001120.17", 738666.78, 1001120.17, 1001120.17, 738666.78},
    {"-738666.78,-1001120.17", -738666.78, -1001120.17, 1001120.17, 738666.78},
    {"−1001120,17 −738666,78", -1001120.17, -738666.78, 1001120.17, 738666.78},
    {"738666.78 m 1001120.17 m", 738666.78, 1001120.17, 1001120.17, 738666.78},
    {"1001120.17\t738666.78\n", 1001120.17, 738666.78, 1001120.17, 738666.78},
};

TEST(ReadSjtskNotation, ReadsEveryCommonNotation) {
    for (const SjtskCase& c : kAcceptedSjtsk) {
        SCOPED_TRACE(c.text);
        const SjtskReading reading = ReadSjtskNotation(c.text);
        ASSERT_EQ(reading.Error, "");
        // These can be compared exactly: dropping a sign or swapping the two numbers does not
        // round.
        EXPECT_EQ(reading.First, c.first);
        EXPECT_EQ(reading.Second, c.second);
        EXPECT_EQ(reading.Pair.X, c.x);
        EXPECT_EQ(reading.Pair.Y, c.y);
    }
}

// "1001120,738666" is one number with a decimal comma, not a pair. Labels are not overruled: with
// X smaller than Y the text is refused instead of being swapped. The permitted ranges of X and Y
// overlap between 890 000 and 970 000 m, so the range alone could not tell the axes apart there.
// Dots are not taken as thousands marks, and the quotation stops one character after the second
// dot: "1.001.120,17" is reported as „1.001.1“.
const RefusedCase kRefusedSjtsk[] = {
    {"", "text neobsahuje žádné číslo"},
    {"1001120.17", "text obsahuje jen jedno číslo, ne dvojici souřadnic"},
    {"1001120,738666", "text obsahuje jen jedno číslo, ne dvojici souřadnic"},
    {"1001120.17 738666.78 250.3", "text obsahuje víc než dvě čísla"},
    {"X: 1001120.17 738666.78", "označena je jen jedna souřadnice"},
    {"X: 1001120.17 X: 738666.78", "obě souřadnice jsou označeny X"},
    {"X: 738666.78 Y: 1001120.17",
     "souřadnice označená X je menší než Y (v S-JTSK je X vždy větší)"},
    {"X: Y: 1001120.17 738666.78", "za označením X chybí číslo"},
    {"1001120.17 Y:", "za označením Y chybí číslo"},
    {"1001120.17 -738666.78", "souřadnice S-JTSK mají různá znaménka"},
    {"50.465671925 14.3986261361111",
     "souřadnice leží mimo oblast S-JTSK (X od 890 000 do 1 380 000 m, Y od 140 000 do "
     "970 000 m)"},
    {"1.001.120,17 738666", "číslo „1.001.1“ má více desetinných teček"},
    {"1001120,17,738666,78",
     "nelze rozhodnout, která čárka v „1001120,17,7“ je desetinná "
     "(oddělte souřadnice mezerou nebo středníkem)"},
    {", 1001120.17 738666.78", "oddělovač „,“ nestojí mezi souřadnicemi"},
    {"1001120.17 ;; 738666.78", "oddělovač „;“ nestojí mezi souřadnicemi"},
    {"1001120.17 km 738666.78", "neznámý znak „k“"},
    {"JTSK 1001120.17 738666.78", "neznámý znak „J“"},
};

TEST(ReadSjtskNotation, RefusesWhatItCannotReadWithoutGuessing) {
    for (const RefusedCase& c : kRefusedSjtsk) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ReadSjtskNotation(c.text).Error, c.message);
    }
}

TEST(NotationForms, WriteTheStandardFormsOfAWgsPoint) {
    // The order is decimal degrees, degrees with minutes, then degrees, minutes and seconds.
    // Worked for the latitude: 0.465671925 deg times 60 is 27.9403155', written 27.940, and
    // 0.9403155' times 60 is 56.41893", written 56.419.
    const std::vector<NotationForm> forms = WgsForms(kLat, kLon);
    ASSERT_EQ(forms.size(), 3u);
    EXPECT_EQ(forms[0].Text, "50.465671925, 14.398626136");
    EXPECT_EQ(forms[1].Text, "N 50° 27.940 E 014° 23.918");
    EXPECT_EQ(forms[2].Text, "50°27'56.419\"N 14°23'55.054\"E");
    const std::vector<NotationForm> south = WgsForms(-33.999999, -0.5);
    EXPECT_EQ(south[0].Text, "-33.999999000, -0.500000000");
    // 59.99994' rounds up into the next degree, never to 60.000'
    EXPECT_EQ(south[1].Text, "S 34° 00.000 W 000° 30.000");
    // The same latitude needs no carry in this form: 59.99994' is 59' and 59.9964", which rounds
    // to 59.996". Degrees are not padded here, so the longitude starts with 0 and not 000.
    EXPECT_EQ(south[2].Text, "33°59'59.996\"S 0°30'00.000\"W");
}

TEST(NotationForms, WriteTheGridReferencesOfAWgsPoint) {
    const std::vector<NotationForm> forms = GridForms(kLat, kLon);
    ASSERT_EQ(forms.size(), 2u);
    // cct +proj=utm +zone=33 +ellps=WGS84 gives 457319.167847 5590581.075804
    EXPECT_EQ(forms[0].Name, "UTM");
    EXPECT_EQ(forms[0].Text, "33U 457319.168 5590581.076");
    EXPECT_EQ(forms[1].Name, "MGRS");
    // The letters take over the leading digits: V stands for 400 000 m of the easting and R for
    // the 5 500 000 m step of the northing, which leaves 57319 and 90581.
    EXPECT_EQ(forms[1].Text, "33U VR 57319 90581");
    const std::vector<NotationForm> south = GridForms(-33.9, 151.2);
    EXPECT_EQ(south[0].Text, "56H 333568.941 6247473.337");
    // MGRS digits are cut, not rounded: easting 333568.941 leaves 33568, where rounding would name
    // the next square, 33569.
    EXPECT_EQ(south[1].Text, "56H LH 33568 47473");
    // beyond the bands the polar grid would be needed
    EXPECT_TRUE(GridForms(84.5, 14).empty());
    EXPECT_TRUE(GridForms(-80.5, 14).empty());
}

TEST(NotationForms, GridReferencesReadBackToThePoint) {
    // UTM to the millimetre; MGRS cut to the metre in each of easting and northing
    const double perDegree = 111320.0;  // m, near enough for a tolerance
    for (double lat = -79.75; lat <= 84; lat += 7.3) {
        for (double lon = -179.6; lon <= 180; lon += 11.9) {
            for (const NotationForm& form : GridForms(lat, lon)) {
                SCOPED_TRACE(form.Text);
                const WgsReading reading = ReadWgsNotation(form.Text);
                ASSERT_EQ(reading.Error, "");
                // UTM written to the millimetre is off by at most 0.5 mm on each axis, about 0.7
                // mm together. An MGRS square is read as its middle, at most 0.5 m away on each
                // axis, or 0.7 m together. The grid is turned against true north away from the
                // middle of a zone, so either error may fall wholly on latitude or longitude.
                const double metres = form.Name == "UTM" ? 0.001 : 1.5;
                EXPECT_NEAR((reading.Latitude - lat) * perDegree, 0, metres);
                // A degree of longitude shrinks with the cosine of the latitude, so the difference
                // is scaled to metres on the ground before it meets the same limit.
                EXPECT_NEAR(
                    (reading.Longitude - lon) * perDegree * std::cos(lat * std::numbers::pi / 180),
                    0, metres);
            }
        }
    }
}

TEST(NotationForms, WriteTheFourNotationsOfAnSjtskPair) {
    const std::vector<NotationForm> forms = SjtskForms(1001120.1679404435, 738666.7817861433);
    ASSERT_EQ(forms.size(), 4u);
    // Both orders of the pair, first positive and then negative: X Y, Y X, -Y -X, -X -Y. Each
    // number is rounded to the millimetre, 1001120.16794 to 1001120.168.
    EXPECT_EQ(forms[0].Text, "1001120.168 738666.782");
    EXPECT_EQ(forms[1].Text, "738666.782 1001120.168");
    EXPECT_EQ(forms[2].Text, "-738666.782 -1001120.168");
    EXPECT_EQ(forms[3].Text, "-1001120.168 -738666.782");
}

TEST(NotationForms, WriteTheEtrs89FamilyOfAPoint) {
    const std::vector<NotationForm> forms = Etrs89Forms(kLat, kLon);
    // Has to be an ASSERT placed before the table, which already reads forms[0], and before the
    // loop, which indexes six forms.
    ASSERT_EQ(forms.size(), 6u);
    // cct, GRS80: +proj=cart 3940268.397552 1011588.263142 4895922.751899; +proj=utm +zone=33
    // 457319.167847 5590581.075681, +zone=34 31681.907746 5611257.469829; +proj=laea +lat_0=52
    // +lon_0=10 +x_0=4321000 +y_0=3210000 4633109.012682 3048676.122128; +proj=lcc +lat_0=52
    // +lon_0=10 +lat_1=35 +lat_2=65 +x_0=4000000 +y_0=2800000 4301398.214208 2644134.412134
    const std::pair<std::string_view, std::string> expected[] = {
        {"S-JTSK/05", forms[0].Text},  // checked against the reference vectors in cuzk_tests
        {"ETRS89-XYZ", "3940268.398 1011588.263 4895922.752"},
        {"ETRS89-TM33", "5590581.076 457319.168"},
        {"ETRS89-TM34", "5611257.470 31681.908"},
        {"ETRS89-LAEA", "3048676.122 4633109.013"},
        {"ETRS89-LCC", "2644134.412 4301398.214"}};
    // The plane ETRS89 forms write the northing first, the reverse of the cct output above: TM33
    // gives 5590581.076 457319.168. For S-JTSK/05 the expected text is the form's own, so the loop
    // checks only its name.
    for (std::size_t i = 0; i < forms.size(); ++i) {
        EXPECT_EQ(forms[i].Name, expected[i].first);
        EXPECT_EQ(forms[i].Text, expected[i].second);
    }
    // Eight characters fix X to the whole metre. S-JTSK/05 adds 5 000 000 m and a small
    // correction, which turns 1001120 into 6001119.
    EXPECT_EQ(forms[0].Text.substr(0, 8), "6001119.");
    // S-JTSK/05 over the Czech Republic and Slovakia only, the grids over Europe
    EXPECT_EQ(Etrs89Forms(-33.9, 151.2).size(), 1u);
    EXPECT_EQ(Etrs89Forms(60.2, 24.9).size(), 5u);
}

TEST(NotationForms, TheEtrs89FamilyReadsBackToThePoint) {
    // to the millimetre each form writes (1e-8 degree is about a millimetre), its name first,
    // parted from the numbers by a tab as the notation mode prints it or by a space
    std::size_t read = 0;
    for (double lat = 25.1; lat <= 84; lat += 3.7) {
        for (double lon = -35.2; lon <= 44.8; lon += 4.9) {
            for (const NotationForm& form : Etrs89Forms(lat, lon, 0)) {
                for (const char* gap : {"\t", " "}) {
                    const std::string line = std::string(form.Name) + gap + form.Text;
                    SCOPED_TRACE(line);
                    ASSERT_TRUE(LooksLikeEtrs89Form(line));
                    const WgsReading reading = ReadWgsNotation(line);
                    ASSERT_EQ(reading.Error, "");
                    EXPECT_NEAR(reading.Latitude, lat, 2e-8);
                    // The allowance grows as meridians converge, so that it stays the same length
                    // on the ground: at 80.6 deg, the highest latitude of this loop, it is about
                    // 1.2e-7 deg.
                    EXPECT_NEAR(reading.Longitude, lon,
                                2e-8 / std::cos(lat * std::numbers::pi / 180));
                    ++read;
                }
            }
        }
    }
    // Guards against a loop that found hardly any forms to read. The 16 latitudes, 17 longitudes
    // and two gaps make 544 readings for a form written everywhere, so passing 1500 takes nearly
    // three forms per point on average.
    EXPECT_GT(read, 1500u);
    // the corners of the areas, the poles and the 180th meridian (XYZ on the Z axis and the -X
    // half-axis)
    const std::pair<double, double> edges[] = {{84.8, 44.9}, {24.6, -35.6}, {47.5, 11.5},
                                               {51.5, 23},   {90, 0},       {-90, 180},
                                               {0, 180},     {0, -180},     {-45, 180}};
    for (const auto& [lat, lon] : edges) {
        for (const NotationForm& form : Etrs89Forms(lat, lon, 0)) {
            const std::string line = std::string(form.Name) + " " + form.Text;
            SCOPED_TRACE(line);
            const WgsReading reading = ReadWgsNotation(line);
            ASSERT_EQ(reading.Error, "");
            EXPECT_NEAR(reading.Latitude, lat, 2e-8);
            // At a pole each longitude names the same point, so only the latitude can be compared
            // there.
            if (std::abs(lat) < 90) {
                // The 180th meridian may be read back with either sign: -180 against 180 differs
                // by -360, which the remainder turns into 0.
                EXPECT_NEAR(std::remainder(reading.Longitude - lon, 360.0), 0,
                            2e-8 / std::cos(lat * std::numbers::pi / 180));
            }
        }
    }
    // any case, and a comma between the numbers
    const WgsReading lower = ReadWgsNotation("etrs89-tm33 5590581.076, 457319.168");
    EXPECT_EQ(lower.Error, "");
    EXPECT_NEAR(lower.Latitude, kLat, 2e-8);
}

TEST(NotationForms, RefusesAnEtrs89FormItCannotRead) {
    // The number of values depends on the name, three for XYZ and two for TM33, and a surplus gets
    // the same message as a shortage. "1e9" stops at its „e“ here, while a plain pair has a
    // message of its own for exponents. The XYZ triple 0 0 0 is the centre of the Earth, which has
    // no latitude or longitude.
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"ETRS89-TM33", "čekám dvě čísla za „ETRS89-TM33“"},
        {"ETRS89-TM33 5590581.076 457319.168 12", "čekám dvě čísla za „ETRS89-TM33“"},
        {"ETRS89-XYZ 3940268.398 1011588.263", "čekám tři čísla za „ETRS89-XYZ“"},
        {"ETRS89-LAEA 3048676x 4633109", "neznámý znak „x“"},
        {"ETRS89-LCC 1e9 1e9", "neznámý znak „e“"},
        {"ETRS89-XYZ 0 0 0", "souřadnice nedávají žádný bod"},
        {"S-JTSK/05 0 0", "bod leží mimo oblast soustavy „S-JTSK/05“"},
        {"ETRS89-TM33 -5590581.076 457319.168", "bod leží mimo oblast soustavy „ETRS89-TM33“"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const WgsReading reading = ReadWgsNotation(c.text);
        EXPECT_EQ(reading.Error, c.message);
        EXPECT_EQ(reading.Latitude, 0);
    }
    // a name only at the start, whole
    EXPECT_FALSE(LooksLikeEtrs89Form("ETRS89-TM335590581 457319"));
    // Numbers in front of the name rule it out, just as digits run on to the name do above.
    EXPECT_FALSE(LooksLikeEtrs89Form("50 ETRS89-TM33"));
}

TEST(NotationForms, EveryFormReadsBackToThePoint) {
    // over a grid of both hemispheres, to the precision each form writes
    const double tolerance[] = {1e-9, 0.001 / 60 / 2 + 1e-12, 0.001 / 3600 / 2 + 1e-12};
    for (double lat = -89.75; lat <= 90; lat += 7.3) {
        for (double lon = -179.6; lon <= 180; lon += 11.9) {
            const std::vector<NotationForm> forms = WgsForms(lat, lon);
            for (std::size_t i = 0; i < forms.size(); ++i) {
                SCOPED_TRACE(forms[i].Text);
                const WgsReading reading = ReadWgsNotation(forms[i].Text);
                ASSERT_EQ(reading.Error, "");
                EXPECT_NEAR(reading.Latitude, lat, tolerance[i]);
                EXPECT_NEAR(reading.Longitude, lon, tolerance[i]);
            }
        }
    }
    for (const NotationForm& form : SjtskForms(1001120.1679404435, 738666.7817861433)) {
        SCOPED_TRACE(form.Text);
        const SjtskReading reading = ReadSjtskNotation(form.Text);
        ASSERT_EQ(reading.Error, "");
        // The reference is the value rounded to the millimetre, not the input 1001120.16794, since
        // the digits beyond that are not in the text.
        EXPECT_NEAR(reading.Pair.X, 1001120.168, 1e-9);
        EXPECT_NEAR(reading.Pair.Y, 738666.782, 1e-9);
    }
}

}  // namespace
}  // namespace quelbex
