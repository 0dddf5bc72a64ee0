// Heights on the command line: point, point -, inverse, inverse -, file and file --inverse with
// the ČÚZK method against the reference vectors with heights, and the calls that are refused.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "cli/file_mode.h"
#include "cli/inverse_mode.h"
#include "cli/point_mode.h"
#include "tests/fileconv/test_support.h"
#include "tests/transform/cuzk_vectors.h"
#include "transform/conversion_method.h"
#include "transform/result_fields.h"

namespace quelbex {
namespace {

using testing::Split;
using Vector = testing::HeightVector;

// Checks conversions with heights by calling the point, inverse and file modes directly, with
// string streams in place of a process. Reference vectors give both sides of a conversion, so the
// same rows serve as input one way and as the expected result the other way; those marked outside
// must be refused or are left out of the input. RunMode serves the tests that need no files, and
// the FileModeHeights fixture wraps it with a scratch input and output. The tolerances here cover
// the method itself, and tests reading rounded text add the rounding on top.
constexpr double kMetres = testing::kCuzkMetreTolerance;
constexpr double kDegrees = testing::kCuzkDegreeTolerance;

// What one call left behind. For calls made by RunFile, out holds the bytes of the output file
// instead of the standard output.
struct ModeRun {
    int status;
    std::string out;
    std::string err;
};

using ModeFunction = int (*)(const std::vector<std::string>&, std::istream&, std::ostream&,
                             std::ostream&);

// The modes take their streams as parameters, so no shell or process is involved and the arguments
// need no quoting. With no input given, the mode reads an empty stream.
ModeRun RunMode(ModeFunction mode, const std::vector<std::string>& args,
                const std::string& input = "") {
    std::istringstream in(input);
    std::ostringstream out, err;
    const int status = mode(args, in, out, err);
    return {status, out.str(), err.str()};
}

// Seventeen significant digits are enough for a double to be read back unchanged, so no error of
// the test's own enters the comparison. The longest such text, with sign, point and exponent, is
// 24 characters, well within the buffer of 32.
std::string Text(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

std::vector<Vector> Vectors() {
    return testing::ReadHeightVectors(QUELBEX_HEIGHT_VECTORS);
}

// The value of line "Name<TAB>value" number `i`, checking its name.
double Named(const std::vector<std::string>& lines, std::size_t i, std::string_view name) {
    // The checked access of at() throws when a line or a cell is missing, which GoogleTest reports
    // as a failure of the test, where plain indexing would read past the end. A wrong name is
    // recorded and the number is still parsed.
    const std::vector<std::string> cells = Split(lines.at(i), '\t');
    EXPECT_EQ(cells.at(0), name);
    return std::stod(cells.at(1));
}

TEST(PointModeHeights, ThirdNumberGivesHeightBpvAfterTheTenValues) {
    for (const Vector& v : Vectors()) {
        SCOPED_TRACE(v.place);
        const ModeRun run =
            RunMode(RunPointMode, {"--method", "cuzk", Text(v.lat), Text(v.lon), Text(v.h)});
        // A point outside the table can't be compared with anything, so its refusal is checked in
        // full and the loop goes on; a return here would silently leave out the vectors after it.
        if (v.outside) {
            EXPECT_EQ(run.status, 2);
            EXPECT_EQ(run.err,
                      "quelbex-convert point: " + std::string(kOutsideTableMessage) + "\n");
            continue;
        }
        ASSERT_EQ(run.status, 0) << run.err;
        const std::vector<std::string> lines = Split(run.out, '\n');
        ASSERT_EQ(lines.size(), kResultFieldsWithHeight.size());
        EXPECT_NEAR(Named(lines, 8, "KrovakX"), v.x, kMetres);
        EXPECT_NEAR(Named(lines, 9, "KrovakY"), v.y, kMetres);
        EXPECT_NEAR(Named(lines, 10, "HeightBpv"), v.H, kMetres);
    }
}

// The ten lines must agree as text, not just within a tolerance: height 0 has to go through the
// same arithmetic as no height. Cutting off the length of the flat output leaves what was added,
// which must begin with the height's label.
TEST(PointModeHeights, HeightZeroPrintsTheTenLinesOfNoHeight) {
    const ModeRun flat =
        RunMode(RunPointMode, {"--method", "cuzk", "50.465671925", "14.3986261361111"});
    const ModeRun zero =
        RunMode(RunPointMode, {"--method", "cuzk", "50.465671925", "14.3986261361111", "0"});
    ASSERT_EQ(zero.status, 0);
    EXPECT_EQ(zero.out.substr(0, flat.out.size()), flat.out);
    EXPECT_EQ(zero.out.substr(flat.out.size()).rfind("HeightBpv\t", 0), 0u) << zero.out;
}

TEST(PointModeHeights, StandardInputLinesOfThreeNumbersGiveElevenValues) {
    std::string input;
    for (const Vector& v : Vectors()) {
        // A blank parts the first two numbers and a comma with a blank the third, so one line
        // tries both separators.
        input += Text(v.lat) + " " + Text(v.lon) + ", " + Text(v.h) + "\n";
    }
    // The vectors are followed by one line that lacks its number, and this alone is enough for
    // exit 1 even if no vector were outside.
    input += "50.1 14.5\n";  // no height
    const ModeRun run = RunMode(RunPointMode, {"-", "--method", "cuzk", "--heights"}, input);
    EXPECT_EQ(run.status, 1);
    const std::vector<std::string> rows = Split(run.out, '\n');
    std::size_t row = 0, line = 0;
    for (const Vector& v : Vectors()) {
        ++line;
        SCOPED_TRACE(v.place);
        const std::string refusal = "řádek " + std::to_string(line) + ": " +
                                    std::string(kOutsideTableMessage) + ", vynechán\n";
        EXPECT_EQ(run.err.find(refusal) != std::string::npos, v.outside) << run.err;
        if (v.outside) {
            continue;
        }
        const std::vector<std::string> cells = Split(rows.at(row++), '\t');
        ASSERT_EQ(cells.size(), kResultFieldsWithHeight.size());
        EXPECT_NEAR(std::stod(cells[8]), v.x, kMetres);
        EXPECT_NEAR(std::stod(cells[9]), v.y, kMetres);
        EXPECT_NEAR(std::stod(cells[10]), v.H, kMetres);
    }
    // No rows may be left over, which would mean that an outside point or the line without a
    // height was converted after all.
    EXPECT_EQ(row, rows.size());
    EXPECT_NE(run.err.find("řádek " + std::to_string(line + 1) + " není bod „ŠÍŘKA DÉLKA VÝŠKA“"),
              std::string::npos)
        << run.err;
}

// The ascii line gives longitude before latitude and a note after the height. It must print
// exactly what the plain line "50 15 100" does, so the order is swapped and "vrchol" is kept out
// of the number.
TEST(PointModeHeights, LayoutsTakeTheFirstFieldOfTheRest) {
    const ModeRun ascii =
        RunMode(RunPointMode, {"-", "--method=cuzk", "--heights", "--layout", "ascii"},
                "P, 15, 50, 100, vrchol\nQ, 15, 50\n");
    EXPECT_EQ(ascii.status, 1);  // the second line has no height
    EXPECT_EQ(ascii.out,
              RunMode(RunPointMode, {"-", "--method=cuzk", "--heights"}, "50 15 100\n").out);
    EXPECT_NE(ascii.err.find("řádek 2 "), std::string::npos) << ascii.err;
}

TEST(InverseModeHeights, ThirdNumberGivesHeightEtrsAfterTheTwelveValues) {
    // The first loop does two jobs: it checks each covered vector given as arguments and gathers
    // the same points as lines for the single run on standard input below.
    std::string input;
    for (const Vector& v : Vectors()) {
        if (v.outside) {
            continue;
        }
        SCOPED_TRACE(v.place);
        const ModeRun run =
            RunMode(RunInverseMode, {"--method", "cuzk", Text(v.x), Text(v.y), Text(v.H)});
        ASSERT_EQ(run.status, 0) << run.err;
        const std::vector<std::string> lines = Split(run.out, '\n');
        ASSERT_EQ(lines.size(), kInverseResultFieldsWithHeight.size());
        EXPECT_NEAR(Named(lines, 10, "LatWgs"), v.lat, kDegrees);
        EXPECT_NEAR(Named(lines, 11, "LonWgs"), v.lon, kDegrees);
        EXPECT_NEAR(Named(lines, 12, "HeightEtrs"), v.h, kMetres);
        // From standard input in the EPSG:5514 notation, -Y -X.
        input += Text(-v.y) + " " + Text(-v.x) + " " + Text(v.H) + "\n";
    }
    const ModeRun stream = RunMode(RunInverseMode, {"-", "--method", "cuzk", "--heights"}, input);
    // Outside vectors were never added to the input, so here exit 0 is expected, and row counts
    // just the covered ones, in the order they were added.
    ASSERT_EQ(stream.status, 0) << stream.err;
    std::size_t row = 0;
    const std::vector<std::string> rows = Split(stream.out, '\n');
    for (const Vector& v : Vectors()) {
        if (v.outside) {
            continue;
        }
        const std::vector<std::string> cells = Split(rows.at(row++), '\t');
        ASSERT_EQ(cells.size(), kInverseResultFieldsWithHeight.size());
        EXPECT_NEAR(std::stod(cells[10]), v.lat, kDegrees);
        EXPECT_NEAR(std::stod(cells[11]), v.lon, kDegrees);
        EXPECT_NEAR(std::stod(cells[12]), v.h, kMetres);
    }
}

// Every refused call: exit 2, the Czech reason, nothing converted.
TEST(HeightsCalls, AreRefusedWithThePublishedMethodAndWithGpxInput) {
    // Each row pairs a call with a fragment of the reason, so the wording around it may change.
    // The name is there only for the failure trace.
    const struct {
        const char* name;
        ModeFunction mode;
        std::vector<std::string> args;
        const char* reason;
    } calls[] = {
        {"point, published", RunPointMode, {"50", "15", "100"}, "jen --method cuzk"},
        {"point -, published", RunPointMode, {"-", "--heights"}, "jen --method cuzk"},
        {"point, published named",
         RunPointMode,
         {"--method", "published", "50", "15", "100"},
         "zveřejněné parametry převádějí body ve výšce 0"},
        {"inverse, published",
         RunInverseMode,
         {"1058147.29", "703011.90", "55.5"},
         "jen --method cuzk"},
        {"inverse -, published", RunInverseMode, {"-", "--heights"}, "jen --method cuzk"},
        {"file, published", RunFileMode, {"--heights", "a.txt", "b.txt"}, "jen --method cuzk"},
        {"file --inverse, published",
         RunFileMode,
         {"--inverse", "--heights", "a.txt", "b.txt"},
         "jen --method cuzk"},
        {"point -, GPX",
         RunPointMode,
         {"-", "--method", "cuzk", "--heights", "--layout", "gpx"},
         "ele není obecně elipsoidická výška"},
        {"file, GPX",
         RunFileMode,
         {"--method", "cuzk", "--heights", "--layout", "gpx", "a.gpx", "b.txt"},
         "ele není obecně elipsoidická výška"},
        {"point, --heights without the height",
         RunPointMode,
         {"--method", "cuzk", "--heights", "50", "15"},
         "i výšku"},
        {"point, a height that is no number",
         RunPointMode,
         {"--method", "cuzk", "50", "15", "100m"},
         "výška musí být číslo"},
        {"file, the height column without heights",
         RunFileMode,
         {"--method", "cuzk", "--columns", "planar,height", "a.txt", "b.txt"},
         "jen s --heights"},
    };
    for (const auto& call : calls) {
        SCOPED_TRACE(call.name);
        // The input is a good line for the calls that read standard input, so an empty output
        // shows that the refusal came before any conversion. The file names in the table belong to
        // no file the test creates; the reason must therefore come from the options and not from a
        // failed opening.
        const ModeRun run = RunMode(call.mode, call.args, "50 15 100\n");
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(call.reason), std::string::npos) << run.err;
    }
}

// Every test gets a new scratch folder, and its calls share the names in.txt and out.txt there, so
// a result must be kept in its ModeRun before the next call replaces the file.
class FileModeHeights : public ::testing::Test {
  protected:
    testing::ScratchDir dir;
    std::string Name(const std::string& file) { return testing::Utf8Of(dir.Path() / file); }

    // The arguments are taken by value because the options of the caller are extended with the two
    // paths. --force is needed from the second call in a test on, when out.txt already exists.
    ModeRun RunFile(std::vector<std::string> args, const std::string& input) {
        testing::WriteBytes(Name("in.txt"), input);
        args.push_back("--force");
        args.push_back(Name("in.txt"));
        args.push_back(Name("out.txt"));
        ModeRun run = RunMode(RunFileMode, args);
        run.out = testing::ReadBytes(Name("out.txt"));
        return run;
    }
};

// The same points in each layout that takes heights: H to three decimals after the planar
// columns, a line without a height reported by number and skipped.
TEST_F(FileModeHeights, EveryLineLayoutGivesHeightBpvToTheMillimetre) {
    // Each layout brings a function that writes a vector as one of its lines, and a line whose
    // height is unusable in its own way: missing at the end for ascii, a word for waypoint, an
    // empty field for csv.
    const struct {
        const char* layout;
        std::string (*line)(const Vector& v);
        const char* noHeight;
    } layouts[] = {
        {"ascii",
         [](const Vector& v) {
             return "P, " + Text(v.lon) + ", " + Text(v.lat) + ", " + Text(v.h) + ", pozn.\n";
         },
         "x, 15, 50\n"},
        {"waypoint",
         [](const Vector& v) {
             return Text(v.lon) + ", " + Text(v.lat) + ", P, " + Text(v.h) + "\n";
         },
         "15, 50, x, vysoko\n"},
        {"csv",
         [](const Vector& v) {
             return "P;" + Text(v.lon) + ";" + Text(v.lat) + ";" + Text(v.h) + ";pozn.\n";
         },
         "x;15;50;;pozn.\n"},
    };
    for (const auto& layout : layouts) {
        SCOPED_TRACE(layout.layout);
        std::string input;
        std::vector<const Vector*> covered;
        // The vectors must stay in a named variable: covered keeps pointers to them that are used
        // after the run. Looping over Vectors() directly would destroy them at the end of the loop
        // and leave the pointers dangling.
        const std::vector<Vector> vectors = Vectors();
        for (const Vector& v : vectors) {
            if (!v.outside) {
                input += layout.line(v);
                covered.push_back(&v);
            }
        }
        // Added last, so its line number is one more than the count of good lines: after five
        // covered vectors the message has to end its text with 6.
        input += layout.noHeight;
        const ModeRun run = RunFile(
            {"--method", "cuzk", "--heights", "--layout", layout.layout, "--separator", "tab"},
            input);
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find("nebyly převedeny: " + std::to_string(covered.size() + 1)),
                  std::string::npos)
            << run.err;
        const std::vector<std::string> lines = Split(run.out, '\n');
        ASSERT_EQ(lines.size(), covered.size());
        for (std::size_t i = 0; i < covered.size(); ++i) {
            const std::vector<std::string> cells = Split(lines[i], '\t');
            ASSERT_GE(cells.size(), 4u) << lines[i];
            // The allowance grows by the rounding of the written text, 1e-6 for the planar columns
            // and half a millimetre for a height with three decimals.
            EXPECT_NEAR(std::stod(cells[1]), covered[i]->x, 1e-6 + kMetres);
            EXPECT_NEAR(std::stod(cells[2]), covered[i]->y, 1e-6 + kMetres);
            EXPECT_NEAR(std::stod(cells[3]), covered[i]->H, 0.0005 + kMetres);
            // Counted from the point to the end of the cell: for "55.562" that is 6 - 2 = 4, the
            // point and three digits. A comparison of numbers alone wouldn't notice dropped zeros.
            EXPECT_EQ(cells[3].size() - cells[3].find('.'), 4u) << cells[3];  // three decimals
        }
    }
}

TEST_F(FileModeHeights, HeightZeroWritesTheColumnsOfNoHeight) {
    // The last field can be read two ways. Without --heights it is just the rest of the line, with
    // it the height, written once as 0 and once as 0.0. Asking for the planar columns alone keeps
    // the height column out, so the two files can be compared byte for byte.
    const std::string input = "1, 14.3986261361111, 50.465671925, 0\r\n2, 15.7, 50.1, 0.0\r\n";
    const ModeRun flat = RunFile({"--method", "cuzk"}, input);
    const ModeRun zero = RunFile({"--method", "cuzk", "--heights", "--columns", "planar"}, input);
    ASSERT_EQ(zero.status, 0) << zero.err;
    EXPECT_EQ(zero.out, flat.out);
}

TEST_F(FileModeHeights, TheWayBackWritesHeightEtrsAndGpxElevation) {
    std::string input;
    for (const Vector& v : Vectors()) {
        if (!v.outside) {
            input += "P, " + Text(-v.y) + ", " + Text(-v.x) + ", " + Text(v.H) + "\r\n";
        }
    }
    // This line is the reason both runs below end with 1; the vectors before it are covered and
    // must be converted.
    input += "Q, -703011.9, -1058147.29\r\n";  // no height
    const ModeRun text = RunFile({"--inverse", "--method", "cuzk", "--heights", "--header"}, input);
    EXPECT_EQ(text.status, 1);
    const std::vector<std::string> lines = Split(text.out, '\n');
    // Splitting at the line feed leaves the CR on each line, so the header is expected with it.
    EXPECT_EQ(lines.at(0), "id,lwgs84,fiwgs84,hetrs,rest\r");
    // Starts at 1 to pass over the header, and must have reached the number of lines at the end,
    // so the skipped Q has no row.
    std::size_t row = 1;
    for (const Vector& v : Vectors()) {
        if (v.outside) {
            continue;
        }
        const std::vector<std::string> cells = Split(lines.at(row++), ',');
        EXPECT_NEAR(std::stod(cells.at(1)), v.lon, 1e-9 + kDegrees);
        EXPECT_NEAR(std::stod(cells.at(2)), v.lat, 1e-9 + kDegrees);
        EXPECT_NEAR(std::stod(cells.at(3)), v.h, 0.0005 + kMetres);
    }
    EXPECT_EQ(row, lines.size());

    const ModeRun gpx =
        RunFile({"--inverse", "--method", "cuzk", "--heights", "--output-format", "gpx"}, input);
    EXPECT_EQ(gpx.status, 1);
    // The three decimals, the line end and the order are all part of the match: the elevation has
    // to stand directly before the name.
    EXPECT_NE(gpx.out.find("    <ele>55.562</ele>\r\n    <name>P</name>"), std::string::npos)
        << gpx.out;
}

// The coordinate list with heights: H to two decimals after Y X as the list's Z, h kept in the
// rest; read back as the height, it gives the points and h again within what was written.
TEST_F(FileModeHeights, TheCoordinateListCarriesHAndReadsBackAsTheHeight) {
    std::string input;
    std::vector<Vector> covered;
    for (const Vector& v : Vectors()) {
        if (!v.outside) {
            // The number comes from the size before the vector is added, so names start at P0 and
            // match the index in covered. That lets the reading back check the order by name.
            input += "P" + std::to_string(covered.size()) + ", " + Text(v.lon) + ", " +
                     Text(v.lat) + ", " + Text(v.h) + ", kód\n";
            covered.push_back(v);
        }
    }
    // If no vector were covered, the loops below would compare nothing and the test would pass
    // without having checked the heights.
    ASSERT_FALSE(covered.empty());
    const ModeRun list =
        RunFile({"--method", "cuzk", "--heights", "--output-format", "points"}, input);
    ASSERT_EQ(list.status, 0) << list.err;
    const std::vector<std::string> lines = Split(list.out, '\n');
    ASSERT_EQ(lines.size(), covered.size());
    for (std::size_t i = 0; i < covered.size(); ++i) {
        const std::string& line = lines[i];
        SCOPED_TRACE(line);
        // columns of 10, 10, 11 and 8 characters, parted by one blank
        ASSERT_GT(line.size(), 44u);
        // Counted from zero, the name fills 0 to 9, Y 11 to 20, X 22 to 32 and H 34 to 41, with
        // the rest starting at 43. The point at 39 leaves 40 and 41 for the two decimals. The
        // length asserted above makes these positions and the substr calls valid.
        EXPECT_EQ(line[10], ' ');
        EXPECT_EQ(line[21], ' ');
        EXPECT_EQ(line[33], ' ');
        EXPECT_EQ(line[42], ' ');
        EXPECT_EQ(line[39], '.');  // two decimals of H
        // Half a centimetre is the most that rounding to two decimals can shift a value; the
        // method's own tolerance is added to it.
        EXPECT_NEAR(std::stod(line.substr(11, 10)), covered[i].y, 0.005 + kMetres);
        EXPECT_NEAR(std::stod(line.substr(22, 11)), covered[i].x, 0.005 + kMetres);
        EXPECT_NEAR(std::stod(line.substr(34, 8)), covered[i].H, 0.005 + kMetres);
        // The ellipsoidal height must survive as the text it was given in, all its digits
        // included, although the list has used it to compute H.
        EXPECT_EQ(line.substr(43), Text(covered[i].h) + ", kód\r");
    }

    // The list goes back in exactly as it was written, so the columns checked above are now tried
    // by the program's own reader. RunMode is called directly to keep the list and the result
    // under names of their own, which is why back.txt has to be read here.
    testing::WriteBytes(Name("list.txt"), list.out);
    const ModeRun back =
        RunMode(RunFileMode, {"--inverse", "--layout", "points", "--method", "cuzk", "--heights",
                              "--force", Name("list.txt"), Name("back.txt")});
    ASSERT_EQ(back.status, 0) << back.err;
    const std::vector<std::string> points = Split(testing::ReadBytes(Name("back.txt")), '\n');
    ASSERT_EQ(points.size(), covered.size());
    // a centimetre in Y X is about 1.3e-7 degrees of longitude at 50° N
    constexpr double kCentimetreDegrees = 2e-7;
    for (std::size_t i = 0; i < covered.size(); ++i) {
        const std::vector<std::string> cells = Split(points[i], ',');
        ASSERT_GE(cells.size(), 4u) << points[i];
        EXPECT_EQ(cells[0], "P" + std::to_string(i));
        // The points come back from coordinates rounded in the list, so they can't be as exact as
        // the vectors. The degrees get the allowance for that centimetre, and the height the half
        // centimetre by which H was rounded.
        EXPECT_NEAR(std::stod(cells[1]), covered[i].lon, kCentimetreDegrees + kDegrees);
        EXPECT_NEAR(std::stod(cells[2]), covered[i].lat, kCentimetreDegrees + kDegrees);
        EXPECT_NEAR(std::stod(cells[3]), covered[i].h, 0.005 + kMetres);
    }
}

}  // namespace
}  // namespace quelbex
