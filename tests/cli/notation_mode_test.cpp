/*
 * Drives RunNotationMode in process, with string streams in place of the standard ones, and checks
 * what it prints for points in degrees, grid references and S-JTSK metres. RunNotation gathers the
 * status and both texts of one call into a NotationRun, which the tests compare with literal text
 * or with the output of a second call. The read-back tests feed printed text in again, so the
 * printer and the reader are held to each other.
 */
#include "cli/notation_mode.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/fileconv/test_support.h"
#include "transform/point_notation.h"

namespace quelbex {
namespace {

using testing::Split;

struct NotationRun {
    int status;
    std::string out;
    std::string err;
};

// The input stream is empty, so a point can come only from `args`, whose elements are the operands
// without a program name.
NotationRun RunNotation(const std::vector<std::string>& args) {
    std::istringstream in;
    std::ostringstream out, err;
    const int status = RunNotationMode(args, in, out, err);
    return {status, out.str(), err.str()};
}

TEST(NotationMode, PrintsAWgsPointInEveryForm) {
    const NotationRun run = RunNotation({"50°27′56,419″ s. š., 14°23′55,054″ v. d."});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // Compared whole, so order, tabs and digits all count. ETRS89-TM33 is the UTM pair with the
    // northing first.
    EXPECT_EQ(run.out,
              "Degrees\t50.465671944, 14.398626111\n"
              "Geocaching\tN 50° 27.940 E 014° 23.918\n"
              "DegreesMinutesSeconds\t50°27'56.419\"N 14°23'55.054\"E\n"
              "UTM\t33U 457319.166 5590581.078\n"
              "MGRS\t33U VR 57319 90581\n"
              "S-JTSK/05\t6001119.988 5738666.759\n"
              "ETRS89-XYZ\t3940268.396 1011588.261 4895922.753\n"
              "ETRS89-TM33\t5590581.078 457319.166\n"
              "ETRS89-TM34\t5611257.472 31681.906\n"
              "ETRS89-LAEA\t3048676.124 4633109.011\n"
              "ETRS89-LCC\t2644134.414 4301398.212\n");
}

// Each line of the ETRS89 family, its name included, is a point the mode reads back.
TEST(NotationMode, ReadsItsEtrs89LinesBack) {
    const NotationRun run = RunNotation({"50.465671944, 14.398626111"});
    ASSERT_EQ(run.status, 0) << run.err;
    std::size_t lines = 0;
    for (const std::string& line : Split(run.out, '\n')) {
        // rfind with position 0 can match only at the start of the line, so this is a starts-with
        // test.
        if (line.rfind("ETRS89-", 0) != 0 && line.rfind("S-JTSK/05", 0) != 0) {
            continue;
        }
        // The line goes in as one operand, with its name and its tab.
        const NotationRun back = RunNotation({line});
        ASSERT_EQ(back.status, 0) << line << ": " << back.err;
        // to the millimetre the line is written to (1e-8 degree is about a millimetre)
        const WgsReading degrees = ReadWgsNotation(Split(Split(back.out, '\n')[0], '\t')[1]);
        // At this latitude both tolerances are about 2 mm on the ground: a degree of latitude is
        // some 111 km, one of longitude some 71 km.
        EXPECT_NEAR(degrees.Latitude, 50.465671944, 2e-8) << line;
        EXPECT_NEAR(degrees.Longitude, 14.398626111, 3e-8) << line;
        ++lines;
    }
    // S-JTSK/05 and the five ETRS89 lines; without the count, a run that printed none of them
    // would pass.
    EXPECT_EQ(lines, 6u);
    const NotationRun wrong = RunNotation({"ETRS89-XYZ", "1", "2"});
    EXPECT_EQ(wrong.status, 2);
    EXPECT_NE(wrong.err.find("čekám tři čísla za „ETRS89-XYZ“"), std::string::npos) << wrong.err;
}

TEST(NotationMode, ReadsGridReferences) {
    const NotationRun utm = RunNotation({"33U", "449123", "5591234"});
    ASSERT_EQ(utm.status, 0) << utm.err;
    EXPECT_NE(utm.out.find("UTM\t33U 449123.000 5591234.000\nMGRS\t33U VR 49123 91234\n"),
              std::string::npos)
        << utm.out;
    // An MGRS reference names a square metre and is read as its middle, 49123 becoming 449123.500.
    // Printing cuts the half metre off again, so the reference comes back unchanged.
    const NotationRun mgrs = RunNotation({"33UVR4912391234"});
    ASSERT_EQ(mgrs.status, 0) << mgrs.err;
    EXPECT_NE(mgrs.out.find("UTM\t33U 449123.500 5591234.500\nMGRS\t33U VR 49123 91234\n"),
              std::string::npos)
        << mgrs.out;
    // beyond 84 deg N there is no UTM band
    EXPECT_EQ(RunNotation({"85 14"}).out.find("UTM"), std::string::npos);
}

TEST(NotationMode, PrintsAnSjtskPairInItsFourNotations) {
    // The comma is both decimal mark and separator here, and the labels, not the order, say which
    // number is X.
    const NotationRun run = RunNotation({"Y: 738666,78, X: 1001120,17"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
              "XY\t1001120.170 738666.780\n"
              "YX\t738666.780 1001120.170\n"
              "EPSG5514\t-738666.780 -1001120.170\n"
              "MinusXMinusY\t-1001120.170 -738666.780\n");
    // words of their own, negative ones among them, make the same text
    EXPECT_EQ(RunNotation({"--", "-738", "666.78", "-1", "001", "120.17"}).out, run.out);
}

TEST(NotationMode, EveryLineReadsBackToThePoint) {
    for (const std::string& text :
         {std::string("N 50° 27.940 E 014° 23.918"), std::string("-33.859, -70.5"),
          std::string("-738 666.78 -1 001 120.17")}) {
        SCOPED_TRACE(text);
        const NotationRun run = RunNotation({text});
        ASSERT_EQ(run.status, 0) << run.err;
        for (const std::string& line : Split(run.out, '\n')) {
            // Each line is a name, one tab and the text of the point.
            const std::vector<std::string> cells = Split(line, '\t');
            ASSERT_EQ(cells.size(), 2u) << line;
            // each printed text printed again gives the same lines; a grid reference, shorter
            // than the degrees, at least itself again
            if (LooksLikeEtrs89Form(cells[0])) {
                continue;  // read with their names: ReadsItsEtrs89LinesBack
            }
            if (cells[0] == "UTM" || cells[0] == "MGRS") {
                // Only its own line must return, since the degrees found from a rounded grid
                // reference may differ in their last digits.
                EXPECT_NE(RunNotation({cells[1]}).out.find(line + '\n'), std::string::npos) << line;
            } else {
                // The text goes in without its name, so the reader has to recognise the notation
                // from the numbers and marks alone.
                EXPECT_EQ(RunNotation({cells[1]}).out, run.out) << line;
            }
        }
    }
}

TEST(NotationMode, ATextThatIsNoPointIsAWrongCallWithTheReadersMessage) {
    // Several operands are quoted joined by blanks, while MGRS digit groups are quoted run
    // together: "4912 91234" has four and five digits and shows as "491291234". In the band case,
    // a northing of 5591234 m lies near 50.5° N, and band T ends at 48° N.
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"50°27'60\"N 14°23'55\"E"},
         "quelbex-convert: „50°27'60\"N 14°23'55\"E“: vteřiny „60“ nejsou menší než 60\n"},
        {{"X: 738666 Y: 1001120"},
         "quelbex-convert: „X: 738666 Y: 1001120“: souřadnice označená X je menší než Y (v "
         "S-JTSK je X vždy větší)\n"},
        {{"1001120", "-738666"},
         "quelbex-convert: „1001120 -738666“: souřadnice S-JTSK mají různá znaménka\n"},
        {{}, "quelbex-convert: čekám text s bodem\n"},
        {{"33T 449123 5591234"},
         "quelbex-convert: „33T 449123 5591234“: severní souřadnice „5591234“ neleží "
         "v šířkovém pásmu „T“\n"},
        {{"33U VR 4912 91234"},
         "quelbex-convert: „33U VR 4912 91234“: skupiny číslic MGRS „491291234“ nemají "
         "stejnou délku\n"},
    };
    for (const auto& c : cases) {
        const NotationRun run = RunNotation(c.args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        // Compared as a prefix, because the usage text follows the message.
        EXPECT_EQ(run.err.rfind(c.message, 0), 0u) << run.err;
        EXPECT_NE(run.err.find("Použití"), std::string::npos);
    }
}

}  // namespace
}  // namespace quelbex
