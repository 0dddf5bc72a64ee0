// The C library against the command line: the same doubles for every reference point, in every
// layout of the arrays, on any number of threads.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "cli/inverse_mode.h"
#include "cli/point_mode.h"
#include "library/quelbex.h"

namespace {

// Infinity is what the library leaves in the results of a refused point. NaN fills the buffers
// before a call, so a test can tell "refused" from "not written".
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The same double, NaN and the sign of zero included.
::testing::AssertionResult SameBits(double expected, double actual) {
    // With == a result of -0.0 would pass for 0.0 and a NaN would differ from itself; the 64-bit
    // patterns settle both.
    if (std::bit_cast<std::uint64_t>(expected) == std::bit_cast<std::uint64_t>(actual)) {
        return ::testing::AssertionSuccess();
    }
    std::ostringstream why;
    // Seventeen significant digits tell any two doubles apart. With the stream's default six, a
    // difference in the last bit would print the same number twice.
    why.precision(17);
    why << "expected " << expected << ", got " << actual;
    return ::testing::AssertionFailure() << why.str();
}

// A reference point as its table writes it: the texts go to the command line, their doubles to
// the library.
struct Reference {
    std::string Lat, Lon, Height;  // Height empty without one
};

// Blank lines and lines starting with # are skipped, and the first line left is the column header.
// Cells are split at tabs and the ones past those needed stay unread, so a table may have further
// columns. A file that won't open gives an empty list and recorded failures: EXPECT is used
// because ASSERT can't stand in a function that returns a value.
std::vector<Reference> ReadReferences(const std::string& name, bool heights) {
    std::ifstream in(std::string(QUELBEX_TRANSFORM_DATA) + "/" + name);
    EXPECT_TRUE(in) << name;
    std::vector<Reference> rows;
    bool header = true;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        if (header) {
            header = false;
            continue;
        }
        std::istringstream cells(line);
        Reference row;
        std::getline(cells, row.Lat, '\t');
        std::getline(cells, row.Lon, '\t');
        if (heights) {
            std::getline(cells, row.Height, '\t');
        }
        rows.push_back(row);
    }
    EXPECT_FALSE(rows.empty()) << name;
    return rows;
}

// Reads as far as the text is a number and ignores what follows; a text with no number at its
// start gives 0, not an error.
double Number(const std::string& text) {
    return std::strtod(text.c_str(), nullptr);
}

// What `quelbex-convert MODE` prints for one point: its values by name, or nothing when it
// refuses the point.
using Printed = std::optional<std::map<std::string, double>>;

// Calls the command line's own functions inside the test process, with string streams for its
// input and output. What it prints is read back as one value a line, name and number parted by a
// tab. A non-zero status counts as a refusal, and the message in `err` is dropped.
Printed RunMode(bool inverse, quelbex_method method, const std::vector<std::string>& operands) {
    std::vector<std::string> args;
    // The published method is run without an option, so the comparisons hold as long as it is the
    // command line's default.
    if (method == QUELBEX_CUZK) {
        args = {"--method", "cuzk"};
    }
    // The operands may be negative numbers; after "--" their minus isn't taken for the start of an
    // option.
    args.push_back("--");
    args.insert(args.end(), operands.begin(), operands.end());
    std::istringstream in;
    std::ostringstream out, err;
    const int status = inverse ? quelbex::RunInverseMode(args, in, out, err)
                               : quelbex::RunPointMode(args, in, out, err);
    if (status != 0) {
        return std::nullopt;
    }
    std::map<std::string, double> values;
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) {
        // Without a tab, find gives npos and npos + 1 wraps to 0, so the whole line becomes both
        // name and number. Such a line adds an entry to the map, which the size checks of the
        // tests then notice.
        const std::size_t tab = line.find('\t');
        values[line.substr(0, tab)] = Number(line.substr(tab + 1));
    }
    return values;
}

// The shortest text that reads back as `value`, as the command line would be given it.
std::string Text(double value) {
    // The longest text at 17 digits has 24 characters (sign, point, 17 digits, e-308), so nothing
    // is cut.
    char buffer[40];
    // Tries one digit more each time: 738666 fails as 7e+05 and reads back at six digits, while
    // 1001120 stops at six as 1.00112e+06, so the command line also gets exponents. Seventeen
    // digits are enough for any finite double. A NaN equals nothing, so it runs through all the
    // rounds and leaves as a text for NaN, which the refusal tests need.
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, value);
        if (Number(buffer) == value) {
            break;
        }
    }
    return buffer;
}

// What one bulk call leaves behind. The vectors run parallel, one element a point; Height stays
// empty when the call had no heights. Converted is the return value of the call, the number of
// points converted.
struct Bulk {
    std::vector<double> First, Second, Height;
    std::vector<unsigned char> Status;
    std::ptrdiff_t Converted = 0;
};

// Runs the bulk function over closely packed arrays. The count comes from `first` alone, so
// `second` and `height` must be at least as long. Strides are in bytes: 8 from one double to the
// next, 1 between statuses. Leaving out `height` passes null for both the input and the output
// heights, since one without the other is an invalid call.
Bulk Transform(quelbex_method method, quelbex_direction direction, quelbex_axes axes,
               const std::vector<double>& first, const std::vector<double>& second,
               const std::vector<double>* height = nullptr) {
    Bulk out;
    const std::size_t n = first.size();
    out.First.assign(n, kNaN);
    out.Second.assign(n, kNaN);
    // 99 is no status the tests expect, so a point whose status wasn't written fails the
    // comparison instead of passing as converted.
    out.Status.assign(n, 99);
    if (height != nullptr) {
        out.Height.assign(n, kNaN);
    }
    out.Converted = quelbex_transform(
        method, direction, axes, n, first.data(), 8, second.data(), 8,
        height != nullptr ? height->data() : nullptr, 8, out.First.data(), 8, out.Second.data(), 8,
        height != nullptr ? out.Height.data() : nullptr, 8, out.Status.data(), 1);
    return out;
}

const quelbex_method kMethods[] = {QUELBEX_PUBLISHED, QUELBEX_CUZK};

// The rows of both tables form one list, and the test runs each row by both methods, whichever
// table it came from.
std::vector<Reference> AllPoints() {
    std::vector<Reference> points = ReadReferences("point_conversion.tsv", false);
    for (const Reference& row : ReadReferences("cuzk_vectors.tsv", false)) {
        points.push_back(row);
    }
    return points;
}

// Takes each point by three routes, the bulk call, the single-point call and the command line, and
// wants the same bits from all of them. Then it goes back from the pair the command line printed,
// again by all three. Results are compared between routes, not with expected values from the
// tables, of which ReadReferences takes just the coordinates.
TEST(Library, EveryReferencePointGivesTheValuesTheCommandLinePrints) {
    const std::vector<Reference> points = AllPoints();
    std::vector<double> lat, lon;
    for (const Reference& p : points) {
        lat.push_back(Number(p.Lat));
        lon.push_back(Number(p.Lon));
    }
    for (const quelbex_method method : kMethods) {
        const Bulk bulk = Transform(method, QUELBEX_FORWARD, QUELBEX_AXES_5513, lat, lon);
        // Counts the points the command line accepts, to be compared with the number the bulk call
        // returned.
        std::ptrdiff_t converted = 0;
        for (std::size_t i = 0; i < points.size(); ++i) {
            SCOPED_TRACE(points[i].Lat + " " + points[i].Lon + " method " + std::to_string(method));
            const Printed printed = RunMode(false, method, {points[i].Lat, points[i].Lon});
            quelbex_point_values one{};
            const quelbex_status status = quelbex_point(method, lat[i], lon[i], nullptr, &one);
            ASSERT_EQ(bulk.Status[i], status);
            // The one refusal allowed here is a point outside the correction table; a reference
            // point refused for its range would fail. Both library calls must have put infinity in
            // their results.
            if (!printed) {
                EXPECT_EQ(status, QUELBEX_OUTSIDE_TABLE);
                EXPECT_EQ(bulk.First[i], kInf);
                EXPECT_EQ(one.krovak_x, kInf);
                continue;
            }
            ++converted;
            ASSERT_EQ(status, QUELBEX_CONVERTED);
            const std::map<std::string, double>& v = *printed;
            EXPECT_TRUE(SameBits(v.at("KrovakX"), bulk.First[i]));
            EXPECT_TRUE(SameBits(v.at("KrovakY"), bulk.Second[i]));
            const std::pair<const char*, double> fields[] = {
                {"WgsX", one.wgs_x},           {"WgsY", one.wgs_y},
                {"WgsZ", one.wgs_z},           {"BesselX", one.bessel_x},
                {"BesselY", one.bessel_y},     {"BesselZ", one.bessel_z},
                {"LatBessel", one.lat_bessel}, {"LonBessel", one.lon_bessel},
                {"KrovakX", one.krovak_x},     {"KrovakY", one.krovak_y}};
            // Comparing the sizes catches a value the command line prints and this list lacks. The
            // other way round, at() throws for a name that wasn't printed, which fails the test.
            EXPECT_EQ(v.size(), std::size(fields));
            for (const auto& [name, value] : fields) {
                EXPECT_TRUE(SameBits(v.at(name), value)) << name;
            }
            // The call was given no height, so this field is NaN although the point was converted;
            // infinity is kept for refused points.
            EXPECT_TRUE(std::isnan(one.height_bpv));

            // The way back from the pair as the command line printed it.
            const Printed back =
                RunMode(true, method, {Text(v.at("KrovakX")), Text(v.at("KrovakY"))});
            // Text gives digits that read back as the very same double, so the command line and
            // the library start from equal bits and the results can be compared without a
            // tolerance.
            ASSERT_TRUE(back);
            quelbex_inverse_values inv{};
            ASSERT_EQ(quelbex_inverse(method, v.at("KrovakX"), v.at("KrovakY"), nullptr, &inv),
                      QUELBEX_CONVERTED);
            const std::pair<const char*, double> inverseFields[] = {
                {"KrovakX", inv.krovak_x},     {"KrovakY", inv.krovak_y},
                {"LatBessel", inv.lat_bessel}, {"LonBessel", inv.lon_bessel},
                {"BesselX", inv.bessel_x},     {"BesselY", inv.bessel_y},
                {"BesselZ", inv.bessel_z},     {"WgsX", inv.wgs_x},
                {"WgsY", inv.wgs_y},           {"WgsZ", inv.wgs_z},
                {"LatWgs", inv.lat_wgs},       {"LonWgs", inv.lon_wgs}};
            EXPECT_EQ(back->size(), std::size(inverseFields));
            for (const auto& [name, value] : inverseFields) {
                EXPECT_TRUE(SameBits(back->at(name), value)) << name;
            }
            const Bulk backBulk = Transform(method, QUELBEX_INVERSE, QUELBEX_AXES_5513,
                                            {v.at("KrovakX")}, {v.at("KrovakY")});
            // On the way back the first output is the latitude and the second the longitude, the
            // same order the forward call takes them in.
            EXPECT_TRUE(SameBits(back->at("LatWgs"), backBulk.First[0]));
            EXPECT_TRUE(SameBits(back->at("LonWgs"), backBulk.Second[0]));
        }
        EXPECT_EQ(bulk.Converted, converted);
    }
}

// Heights are run by the ČÚZK method alone, as the library turns down a height given with the
// published one.
TEST(Library, HeightsGiveTheValuesTheCommandLinePrints) {
    const std::vector<Reference> points = ReadReferences("heights_vectors.tsv", true);
    std::vector<double> lat, lon, h;
    for (const Reference& p : points) {
        lat.push_back(Number(p.Lat));
        lon.push_back(Number(p.Lon));
        h.push_back(Number(p.Height));
    }
    const Bulk bulk = Transform(QUELBEX_CUZK, QUELBEX_FORWARD, QUELBEX_AXES_5513, lat, lon, &h);
    for (std::size_t i = 0; i < points.size(); ++i) {
        SCOPED_TRACE(points[i].Lat + " " + points[i].Lon + " " + points[i].Height);
        const Printed printed =
            RunMode(false, QUELBEX_CUZK, {points[i].Lat, points[i].Lon, points[i].Height});
        if (!printed) {
            EXPECT_EQ(bulk.Status[i], QUELBEX_OUTSIDE_TABLE);
            // A refused point loses its height too: the output holds infinity, not the height that
            // came in.
            EXPECT_EQ(bulk.Height[i], kInf);
            continue;
        }
        ASSERT_EQ(bulk.Status[i], QUELBEX_CONVERTED);
        EXPECT_TRUE(SameBits(printed->at("KrovakX"), bulk.First[i]));
        EXPECT_TRUE(SameBits(printed->at("KrovakY"), bulk.Second[i]));
        EXPECT_TRUE(SameBits(printed->at("HeightBpv"), bulk.Height[i]));
        quelbex_point_values one{};
        ASSERT_EQ(quelbex_point(QUELBEX_CUZK, lat[i], lon[i], &h[i], &one), QUELBEX_CONVERTED);
        EXPECT_TRUE(SameBits(printed->at("HeightBpv"), one.height_bpv));

        // The way back starts from the library's own results, whose bits were just shown to equal
        // the printed ones. Its end is compared between command line and library, not with the
        // point the row began with.
        const double x = bulk.First[i], y = bulk.Second[i], H = bulk.Height[i];
        const Printed back = RunMode(true, QUELBEX_CUZK, {Text(x), Text(y), Text(H)});
        ASSERT_TRUE(back);
        // Transform takes the heights by pointer, so they need a named vector; the braces used for
        // x and y wouldn't do.
        const std::vector<double> heightBack = {H};
        const Bulk backBulk =
            Transform(QUELBEX_CUZK, QUELBEX_INVERSE, QUELBEX_AXES_5513, {x}, {y}, &heightBack);
        EXPECT_TRUE(SameBits(back->at("LatWgs"), backBulk.First[0]));
        EXPECT_TRUE(SameBits(back->at("LonWgs"), backBulk.Second[0]));
        EXPECT_TRUE(SameBits(back->at("HeightEtrs"), backBulk.Height[0]));
    }
}

// Points of every kind: converted, refused by the table, refused before converting.
struct Case {
    // One input with the status wanted from each method. The two differ where a point lies in
    // range but outside the correction table, which only the ČÚZK method uses.
    double Lat, Lon;
    quelbex_status Published, Cuzk;
};

// NaN in either coordinate has its own status, while an infinity counts as out of range. The row
// at -90.000000001 holds the limit of latitude tight: a billionth of a degree beyond is refused.
// Latitude and longitude 0 are valid numbers, so the published method converts them and the table
// refuses them.
const Case kCases[] = {
    {50.465671925, 14.3986261361111, QUELBEX_CONVERTED, QUELBEX_CONVERTED},
    {49.2, 16.6, QUELBEX_CONVERTED, QUELBEX_CONVERTED},
    {48.0, 20.0, QUELBEX_CONVERTED, QUELBEX_OUTSIDE_TABLE},  // Slovakia: no table there
    {kNaN, 15.0, QUELBEX_NOT_A_NUMBER, QUELBEX_NOT_A_NUMBER},
    {50.0, kNaN, QUELBEX_NOT_A_NUMBER, QUELBEX_NOT_A_NUMBER},
    {kInf, 15.0, QUELBEX_OUT_OF_RANGE, QUELBEX_OUT_OF_RANGE},
    {50.0, -kInf, QUELBEX_OUT_OF_RANGE, QUELBEX_OUT_OF_RANGE},
    {91.0, 15.0, QUELBEX_OUT_OF_RANGE, QUELBEX_OUT_OF_RANGE},
    {-90.000000001, 15.0, QUELBEX_OUT_OF_RANGE, QUELBEX_OUT_OF_RANGE},
    {50.0, 180.5, QUELBEX_OUT_OF_RANGE, QUELBEX_OUT_OF_RANGE},
    {0.0, 0.0, QUELBEX_CONVERTED, QUELBEX_OUTSIDE_TABLE},
    {50.7358, 15.7397, QUELBEX_CONVERTED, QUELBEX_CONVERTED},
};

TEST(Library, EachPointKeepsItsOwnOutcomeWhereverItStandsAmongOthers) {
    // Every rotation of the cases puts each one in every lane of the four, next to every kind.
    const std::size_t n = std::size(kCases);
    for (const quelbex_method method : kMethods) {
        // Point i of a call is case (i + shift) % n. With twelve cases the row {kNaN, 15.0}, the
        // fourth, stands at index 0 for shift 3, at 1 for shift 2 and at 11 for shift 4, each time
        // between the same neighbours but in another place of its group.
        for (std::size_t shift = 0; shift < n; ++shift) {
            std::vector<double> lat, lon;
            for (std::size_t i = 0; i < n; ++i) {
                lat.push_back(kCases[(i + shift) % n].Lat);
                lon.push_back(kCases[(i + shift) % n].Lon);
            }
            const Bulk bulk = Transform(method, QUELBEX_FORWARD, QUELBEX_AXES_5514, lat, lon);
            for (std::size_t i = 0; i < n; ++i) {
                const Case& c = kCases[(i + shift) % n];
                const quelbex_status expected = method == QUELBEX_CUZK ? c.Cuzk : c.Published;
                ASSERT_EQ(bulk.Status[i], expected) << c.Lat << " " << c.Lon;
                quelbex_point_values one{};
                EXPECT_EQ(quelbex_point(method, c.Lat, c.Lon, nullptr, &one), expected);
                if (expected == QUELBEX_CONVERTED) {
                    // These axes give the pair as -Y, -X, so the first output is set against
                    // krovak_y and the second against krovak_x. Negation is exact in floating
                    // point, so equal bits can still be asked for.
                    EXPECT_TRUE(SameBits(-one.krovak_y, bulk.First[i]));
                    EXPECT_TRUE(SameBits(-one.krovak_x, bulk.Second[i]));
                } else {
                    EXPECT_EQ(bulk.First[i], kInf);
                    EXPECT_EQ(bulk.Second[i], kInf);
                    // A refused single point has infinity even in the values from the start of the
                    // chain, not just in the final pair.
                    EXPECT_EQ(one.wgs_x, kInf);
                }
            }
        }
    }
}

TEST(Library, TheWayBackRefusesWhatTheCommandLineRefuses) {
    struct Pair {
        double X, Y;
        quelbex_status Published, Cuzk;
        // The command line takes a pair in either order and sign and tells them apart by their
        // ranges; the library is told the order by its axes and takes no other.
        bool CommandLineReorders = false;
    };
    // The rows hold the accepted range from both sides: X 1300000 with Y 300000 passes by the
    // published method, X 1400000 with Y 738666 doesn't. A pair that is in range but off the table
    // gets another status than one out of range, so the range has to be judged before the table.
    const Pair pairs[] = {
        {1001120.0566085326, 738666.732106571, QUELBEX_CONVERTED, QUELBEX_CONVERTED},
        {kNaN, 738666.0, QUELBEX_NOT_A_NUMBER, QUELBEX_NOT_A_NUMBER},
        {1001120.0, kInf, QUELBEX_OUT_OF_RANGE, QUELBEX_OUT_OF_RANGE},
        {0.0, 0.0, QUELBEX_OUT_OF_RANGE, QUELBEX_OUT_OF_RANGE},
        {1001120.0, 100000.0, QUELBEX_OUT_OF_RANGE, QUELBEX_OUT_OF_RANGE},
        {1400000.0, 738666.0, QUELBEX_OUT_OF_RANGE, QUELBEX_OUT_OF_RANGE},
        {738666.0, 1001120.0, QUELBEX_OUT_OF_RANGE, QUELBEX_OUT_OF_RANGE, true},    // Y, X
        {-1001120.0, -738666.0, QUELBEX_OUT_OF_RANGE, QUELBEX_OUT_OF_RANGE, true},  // negated
        {1300000.0, 300000.0, QUELBEX_CONVERTED, QUELBEX_OUTSIDE_TABLE},  // eastern Slovakia
    };
    for (const Pair& p : pairs) {
        for (const quelbex_method method : kMethods) {
            const quelbex_status expected = method == QUELBEX_CUZK ? p.Cuzk : p.Published;
            const Bulk bulk = Transform(method, QUELBEX_INVERSE, QUELBEX_AXES_5513, {p.X}, {p.Y});
            EXPECT_EQ(bulk.Status[0], expected) << p.X << " " << p.Y << " method " << method;
            // A refused point doesn't make the call invalid: the call returns how many points it
            // converted, here 0.
            EXPECT_EQ(bulk.Converted, expected == QUELBEX_CONVERTED ? 1 : 0);
            // For a pair it would put in order itself, the command line's answer says nothing
            // about the library's, so the two aren't compared.
            if (!p.CommandLineReorders) {
                const Printed printed = RunMode(true, method, {Text(p.X), Text(p.Y)});
                EXPECT_EQ(printed.has_value(), expected == QUELBEX_CONVERTED) << p.X << " " << p.Y;
            }
        }
    }
}

TEST(Library, AxesOrderAndSignThePairAndReadItBack) {
    quelbex_point_values one{};
    ASSERT_EQ(quelbex_point(QUELBEX_CUZK, 50.465671925, 14.3986261361111, nullptr, &one),
              QUELBEX_CONVERTED);
    struct Axes {
        quelbex_axes Value;
        double First, Second;
    };
    // Each row holds the pair as those axes should give it. For X = 1001120 and Y = 738667 that is
    // -738667, -1001120 for 5514, then 1001120, 738667 for 5513, then 738667, 1001120 for YX.
    const Axes axes[] = {{QUELBEX_AXES_5514, -one.krovak_y, -one.krovak_x},
                         {QUELBEX_AXES_5513, one.krovak_x, one.krovak_y},
                         {QUELBEX_AXES_YX, one.krovak_y, one.krovak_x}};
    // The way back by one order serves as the measure for all three. Swapping and negating lose no
    // bits, so each order must lead to exactly the same latitude and longitude.
    const Bulk reference =
        Transform(QUELBEX_CUZK, QUELBEX_INVERSE, QUELBEX_AXES_5513, {one.krovak_x}, {one.krovak_y});
    for (const Axes& a : axes) {
        const Bulk forward =
            Transform(QUELBEX_CUZK, QUELBEX_FORWARD, a.Value, {50.465671925}, {14.3986261361111});
        EXPECT_TRUE(SameBits(a.First, forward.First[0])) << a.Value;
        EXPECT_TRUE(SameBits(a.Second, forward.Second[0])) << a.Value;
        const Bulk back = Transform(QUELBEX_CUZK, QUELBEX_INVERSE, a.Value, {a.First}, {a.Second});
        EXPECT_TRUE(SameBits(reference.First[0], back.First[0])) << a.Value;
        EXPECT_TRUE(SameBits(reference.Second[0], back.Second[0])) << a.Value;
    }
}

// A grid over the Czech Republic and a little beyond, some of it outside the table.
std::vector<double> Grid(std::size_t n, double from, double to, unsigned seed) {
    std::vector<double> values(n);
    std::uint64_t state = seed;
    for (double& v : values) {
        // The values are pseudo-random, not evenly spaced. Unsigned arithmetic wraps at 64 bits by
        // the rules of the language, so a seed gives the same sequence on every run and a failing
        // index can be found again.
        state = state * 6364136223846793005u + 1442695040888963407u;
        // The shift leaves 53 bits, as many as a double holds exactly, and the divisor is 2 to the
        // 53rd, so the fraction runs from 0 to just under 1. A shifted state of 2 to the 52nd
        // gives 0.5, which between 48.3 and 51.3 is 49.8.
        v = from + (to - from) * static_cast<double>(state >> 11) / 9007199254740992.0;
    }
    return values;
}

TEST(Library, StridedInterleavedReversedAndInPlaceArraysGiveTheSameValues) {
    const std::size_t n = 1003;  // not a multiple of four
    const std::vector<double> lat = Grid(n, 48.3, 51.3, 1), lon = Grid(n, 11.8, 19.2, 2),
                              h = Grid(n, -50, 1700, 3);
    for (const bool heights : {false, true}) {
        SCOPED_TRACE(heights ? "with heights" : "without heights");
        const Bulk plain = Transform(QUELBEX_CUZK, QUELBEX_FORWARD, QUELBEX_AXES_5514, lat, lon,
                                     heights ? &h : nullptr);
        // Both kinds of outcome must be present in numbers, or the layouts would be compared on
        // converted points alone or on refused ones alone.
        ASSERT_GT(plain.Converted, 300);  // the country fills about half of its box
        ASSERT_LT(plain.Converted, static_cast<std::ptrdiff_t>(n));
        // The layouts differ in where point i lies, so each passes functions that fetch its values
        // by index. An ASSERT in here leaves the lambda, not the test, so the layouts after a
        // failed one still run.
        const auto check = [&](const char* layout, const auto& first, const auto& second,
                               const auto& height, const auto& status) {
            for (std::size_t i = 0; i < n; ++i) {
                ASSERT_TRUE(SameBits(plain.First[i], first(i))) << layout << " " << i;
                ASSERT_TRUE(SameBits(plain.Second[i], second(i))) << layout << " " << i;
                // Without heights the function mustn't be called: in the interleaved array i * 2 +
                // 2 is the next point's longitude, and for the last point it lies past the end.
                if (heights) {
                    ASSERT_TRUE(SameBits(plain.Height[i], height(i))) << layout << " " << i;
                }
                ASSERT_EQ(plain.Status[i], status(i)) << layout << " " << i;
            }
        };
        const std::ptrdiff_t dim = heights ? 3 : 2;
        // Bytes from one point to the next: 16 for pairs, 24 with heights.
        const std::ptrdiff_t stride = dim * 8;

        // GeoJSON's order, interleaved: lon, lat[, h], converted in place into east, north[, H].
        std::vector<double> xyz(n * static_cast<std::size_t>(dim));
        for (std::size_t i = 0; i < n; ++i) {
            xyz[i * dim] = lon[i];
            xyz[i * dim + 1] = lat[i];
            if (heights) {
                xyz[i * dim + 2] = h[i];
            }
        }
        // The statuses go to every second byte, and the bytes between keep 77 unless something
        // writes over them.
        std::vector<unsigned char> status(2 * n, 77);
        double* data = xyz.data();
        // The latitude is read from data + 1 and the longitude from data, but the east is written
        // to data and the north to data + 1. The first output thus lands on the second input, and
        // the call must have read both coordinates of a point before it writes either.
        const std::ptrdiff_t count = quelbex_transform(
            QUELBEX_CUZK, QUELBEX_FORWARD, QUELBEX_AXES_5514, n, data + 1, stride, data, stride,
            heights ? data + 2 : nullptr, stride, data, stride, data + 1, stride,
            heights ? data + 2 : nullptr, stride, status.data(), 2);
        EXPECT_EQ(count, plain.Converted);
        check(
            "interleaved in place", [&](std::size_t i) { return xyz[i * dim]; },
            [&](std::size_t i) { return xyz[i * dim + 1]; },
            [&](std::size_t i) { return xyz[i * dim + 2]; },
            [&](std::size_t i) { return status[2 * i]; });
        for (std::size_t i = 0; i < n; ++i) {
            ASSERT_EQ(status[2 * i + 1], 77) << "a status byte between the strides was written";
        }

        // Arrays read from their ends (negative strides), results written forwards.
        std::vector<double> first(n), second(n), height(n);
        std::vector<unsigned char> statuses(n);
        // The copies are turned round and then read from the end: latR[n - 1] is lat[0], and a
        // stride of -8 bytes leads on to lat[1]. The points therefore come in the order of the
        // plain run and the results compare index by index.
        std::vector<double> latR(lat.rbegin(), lat.rend()), lonR(lon.rbegin(), lon.rend()),
            hR(h.rbegin(), h.rend());
        quelbex_transform(QUELBEX_CUZK, QUELBEX_FORWARD, QUELBEX_AXES_5514, n, &latR[n - 1], -8,
                          &lonR[n - 1], -8, heights ? &hR[n - 1] : nullptr, -8, first.data(), 8,
                          second.data(), 8, heights ? height.data() : nullptr, 8, statuses.data(),
                          1);
        check(
            "reversed", [&](std::size_t i) { return first[i]; },
            [&](std::size_t i) { return second[i]; }, [&](std::size_t i) { return height[i]; },
            [&](std::size_t i) { return statuses[i]; });

        // In place in separate arrays, without a status array.
        std::vector<double> a = lat, b = lon, c = h;
        const std::ptrdiff_t counted =
            quelbex_transform(QUELBEX_CUZK, QUELBEX_FORWARD, QUELBEX_AXES_5514, n, a.data(), 8,
                              b.data(), 8, heights ? c.data() : nullptr, 8, a.data(), 8, b.data(),
                              8, heights ? c.data() : nullptr, 8, nullptr, 0);
        EXPECT_EQ(counted, plain.Converted);
        // No status array was passed, so the plain run's own statuses stand in and the values
        // decide; a refused point still shows by its infinity.
        check(
            "separate in place", [&](std::size_t i) { return a[i]; },
            [&](std::size_t i) { return b[i]; }, [&](std::size_t i) { return c[i]; },
            [&](std::size_t i) { return plain.Status[i]; });
    }
}

TEST(Library, ThreadsConvertingAtOnceGetWhatOneThreadGets) {
    const std::size_t n = 20000;
    const std::vector<double> lat = Grid(n, 48.3, 51.3, 4), lon = Grid(n, 11.8, 19.2, 5),
                              h = Grid(n, 100, 900, 6);
    const Bulk alone = Transform(QUELBEX_CUZK, QUELBEX_FORWARD, QUELBEX_AXES_5514, lat, lon, &h);
    // The results for refused points are infinities, and they go into the way back as they are.
    // Being out of range they are refused once more, so this run mixes both outcomes too.
    const Bulk aloneBack =
        Transform(QUELBEX_PUBLISHED, QUELBEX_INVERSE, QUELBEX_AXES_5514, alone.First, alone.Second);
    // Has its full size before a thread starts and doesn't grow afterwards. Each thread assigns
    // its own element, so no lock is needed.
    std::vector<Bulk> results(6);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < results.size(); ++t) {
        // `t` is captured by value since the loop goes on changing it; the rest is captured by
        // reference and, apart from results[t], just read. Even threads go forward with the table
        // and heights, odd ones go back by the published method, so different work runs side by
        // side.
        threads.emplace_back([&, t] {
            results[t] = t % 2 == 0 ? Transform(QUELBEX_CUZK, QUELBEX_FORWARD, QUELBEX_AXES_5514,
                                                lat, lon, &h)
                                    : Transform(QUELBEX_PUBLISHED, QUELBEX_INVERSE,
                                                QUELBEX_AXES_5514, alone.First, alone.Second);
        });
    }
    // All threads have to end before their results are read and before the vectors they refer to
    // go out of scope.
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (std::size_t t = 0; t < results.size(); ++t) {
        const Bulk& expected = t % 2 == 0 ? alone : aloneBack;
        for (std::size_t i = 0; i < n; ++i) {
            ASSERT_TRUE(SameBits(expected.First[i], results[t].First[i])) << t << " " << i;
            ASSERT_TRUE(SameBits(expected.Second[i], results[t].Second[i])) << t << " " << i;
        }
        EXPECT_EQ(expected.Converted, results[t].Converted);
    }
}

TEST(Library, WrongCallsWriteNothing) {
    // The 7s and 9s are marks that must still be there after every wrong call.
    double in[2] = {50, 50}, out[2] = {7, 7}, h[2] = {0, 0};
    unsigned char status[2] = {9, 9};
    // Method, direction and axes are plain ints so that a row can hold a number none of the enums
    // has.
    struct Wrong {
        const char* Why;
        int Method, Direction, Axes;
        const double *InFirst, *InHeight;
        double *OutSecond, *OutHeight;
    };
    // Each row breaks one rule and is otherwise a call that would do. Method 0 is the published
    // one, which takes no heights; the rows that need heights or arrays to be the sole trouble use
    // method 1. The second input and the first output are the same in all rows and are filled in
    // by the call below.
    const Wrong calls[] = {
        {"unknown method", 2, 0, 0, in, nullptr, out, nullptr},
        {"unknown direction", 0, 2, 0, in, nullptr, out, nullptr},
        {"unknown axes", 0, 0, 3, in, nullptr, out, nullptr},
        {"heights by the published method", 0, 0, 0, in, h, out, h},
        {"an output height without an input height", 1, 0, 0, in, nullptr, out, h},
        {"no input array", 1, 0, 0, nullptr, nullptr, out, nullptr},
        {"no output array", 1, 0, 0, in, nullptr, nullptr, nullptr},
    };
    for (const Wrong& w : calls) {
        EXPECT_EQ(
            quelbex_transform(static_cast<quelbex_method>(w.Method),
                              static_cast<quelbex_direction>(w.Direction),
                              static_cast<quelbex_axes>(w.Axes), 2, w.InFirst, 8, in, 8, w.InHeight,
                              8, out, 8, w.OutSecond, 8, w.OutHeight, 8, status, 1),
            QUELBEX_INVALID_CALL)
            << w.Why;
        // The whole call is judged before the first point is touched, so neither the values nor
        // the statuses are marked as refused; the return value alone tells.
        EXPECT_EQ(out[0], 7) << w.Why;
        EXPECT_EQ(status[0], 9) << w.Why;
    }
    // Nothing to convert is no fault, even without arrays.
    EXPECT_EQ(
        quelbex_transform(QUELBEX_CUZK, QUELBEX_FORWARD, QUELBEX_AXES_5514, 0, nullptr, 0, nullptr,
                          0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0),
        0);
    // The single-point call acts differently from the bulk one: with a wrong argument it still
    // fills the values with infinity. Where there is no place for the values, the status is all
    // the caller gets.
    quelbex_point_values values{};
    const double height = 300;
    EXPECT_EQ(quelbex_point(QUELBEX_PUBLISHED, 50, 15, &height, &values), QUELBEX_INVALID_ARGUMENT);
    EXPECT_EQ(values.krovak_x, kInf);
    EXPECT_EQ(quelbex_point(QUELBEX_CUZK, 50, 15, nullptr, nullptr), QUELBEX_INVALID_ARGUMENT);
}

TEST(Library, SaysItsVersionAndEveryStatusInCzech) {
    EXPECT_STREQ(quelbex_version(), QUELBEX_EXPECTED_VERSION);
    // Relies on the statuses being numbered without gaps, with these two as the first and the
    // last; a status added after them would have to become the new end of the loop.
    for (int s = QUELBEX_CONVERTED; s <= QUELBEX_INVALID_ARGUMENT; ++s) {
        // The size is in bytes, and a Czech letter with a diacritic takes two in UTF-8. The check
        // asks for some real text, not for a certain wording.
        EXPECT_GT(std::string(quelbex_status_text(static_cast<quelbex_status>(s))).size(), 5u);
    }
    EXPECT_STREQ(quelbex_status_text(QUELBEX_OUTSIDE_TABLE),
                 "Bod leží mimo oblast opravné tabulky ČÚZK");
}

}  // namespace
