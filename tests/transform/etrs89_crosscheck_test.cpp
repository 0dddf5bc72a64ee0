// The ETRS89 grids, the ITRF -> ETRF2000 transformations and the EVRF heights against PROJ's
// `cct`, an independent implementation of the same formulas, over the Czech Republic and beyond.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "transform/angle.h"
#include "transform/etrs89_grids.h"
#include "transform/evrf.h"
#include "transform/frames.h"

namespace quelbex {
namespace {

using Row = std::array<double, 4>;  // cct's four columns

// Runs cct on `input` with the operation `options` (and -I for the way back).
void RunCct(const std::string& options, bool inverse, const std::vector<Row>& input,
            std::vector<Row>& output) {
    // Creating a directory that already exists is not an error, so test processes running at the
    // same time can share this one.
    const auto dir = std::filesystem::path(testing::TempDir()) / "quelbex_etrs89_crosscheck";
    std::filesystem::create_directories(dir);
    // A file of this test's own: ctest runs the tests of this program side by side.
    static int calls = 0;
    // Both parts of the name are needed: the test's name separates processes, each of which starts
    // its counter at 1, and the counter separates the calls within one process.
    const auto file =
        dir / (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
               std::to_string(++calls) + ".txt");
    {
        // The stream lives in its own block so that it is flushed and closed before cct opens the
        // file. Otherwise the last rows could still sit in the buffer.
        std::ofstream out(file);
        // Seventeen significant digits bring any double back unchanged, so cct starts from the
        // same point as the code under test.
        out.precision(17);
        for (const Row& r : input) {
            out << r[0] << ' ' << r[1] << ' ' << r[2] << ' ' << r[3] << '\n';
        }
    }
    // Twelve decimals keep the printed output from limiting the comparison: 1e-12 of a degree is
    // about 1e-7 m on the ground, a thousandth of the 0.1 mm tolerance.
    const std::string command = std::string(QUELBEX_CCT) + (inverse ? " -I" : "") + " -d 12 " +
                                options + " " + file.string();
    FILE* pipe = popen(command.c_str(), "r");
    // A fatal assertion only leaves this function, which must return void for it. Hence the result
    // comes back through a parameter, and the tests wrap each call in ASSERT_NO_FATAL_FAILURE to
    // stop as well.
    ASSERT_NE(pipe, nullptr);
    // Tests pass the same vector to a forward and an inverse run, so rows of the earlier run have
    // to go first.
    output.clear();
    Row r{};
    // Anything other than four numbers ends the reading, and the size check below then reports the
    // missing rows.
    while (std::fscanf(pipe, "%lf %lf %lf %lf", &r[0], &r[1], &r[2], &r[3]) == 4) {
        output.push_back(r);
    }
    ASSERT_EQ(pclose(pipe), 0) << command;
    // The tests index the output by the position of the input, so a short result has to stop here
    // before it is read past its end.
    ASSERT_EQ(output.size(), input.size()) << command;
}

// Geographic coordinates are radians in the calls under test and degrees in cct's columns, so they
// cross over here and in Degrees.
double Radians(double degrees) {
    return DegreesToRadians(degrees);
}

double Degrees(double radians) {
    return static_cast<double>(RadiansToDegrees(radians));
}

// Metres on the ground between two latitude/longitude pairs in degrees; a mean radius is
// good to 0.5 %, ample for a tolerance.
double GroundMetres(double lat1, double lon1, double lat2, double lon2) {
    const double radius = 6.37e6;
    const double north = Radians(lat1 - lat2) * radius;
    // Meridians converge, so a degree of longitude shrinks with the cosine of the latitude: at 50
    // N it is about 71 km, against 111 km for a degree of latitude. The flat formula holds for
    // tiny separations only, and the longitude difference is not wrapped at 180 degrees.
    const double east = Radians(lon1 - lon2) * radius * std::cos(Radians(lat1));
    return std::hypot(north, east);
}

// The Czech Republic (48.55 .. 51.06 N, 12.09 .. 18.86 E) and a margin around it.
std::vector<std::array<double, 2>> CzechArea(double step) {
    std::vector<std::array<double, 2>> points;
    // A step of 0.5 is exact in binary and gives 10 by 19, or 190, points with both ends included.
    // With 0.1 the rounding of the running sum decides whether the last row and column are
    // reached.
    for (double lat = 47.5; lat <= 52.0; lat += step) {
        for (double lon = 11.0; lon <= 20.0; lon += step) {
            points.push_back({lat, lon});
        }
    }
    return points;
}

// ---- ITRF -> ETRF2000 ----

struct FrameCase {
    // The operation is either a +proj string or a database code, and its first character tells the
    // two apart where only the former can be used.
    const char* name;
    Itrf frame;
    const char* operation;
};

// Written out again from the published records, and for ITRF2014 the EPSG record as PROJ's own
// database carries it: a slip in a digit or a sign of ours would show against both.
const FrameCase kFrameCases[] = {
    {"ITRF2020 -> ETRF2000", Itrf::Itrf2020,
     "+proj=helmert +x=0.0538 +y=0.0518 +z=-0.0822 +rx=0.002106 +ry=0.012740 +rz=-0.020592 "
     "+s=0.00225 +dx=0.0001 +dy=0 +dz=-0.0017 +drx=0.000081 +dry=0.000490 +drz=-0.000792 "
     "+ds=0.00011 +t_epoch=2015.0 +convention=position_vector"},
    {"ITRF2014 -> ETRF2000", Itrf::Itrf2014,
     "+proj=helmert +x=0.0547 +y=0.0522 +z=-0.0741 +rx=0.001701 +ry=0.010290 +rz=-0.016632 "
     "+s=0.00212 +dx=0.0001 +dy=0.0001 +dz=-0.0019 +drx=0.000081 +dry=0.000490 +drz=-0.000792 "
     "+ds=0.00011 +t_epoch=2010.0 +convention=position_vector"},
    {"ITRF2014 -> ETRF2000, EPSG 8405 from PROJ's database", Itrf::Itrf2014, "EPSG:8405"},
};

// The epochs fall on both sides of the reference epochs 2010.0 and 2015.0, so a wrong sign in a
// rate shows. For ITRF2020 at 2026.9, 11.9 years on, rz becomes -0.020592 - 11.9 * 0.000792 =
// -0.030017; at 2015.0 its rates contribute nothing.
constexpr double kEpochs[] = {2000.0, 2015.0, 2026.9};

// Each point at each epoch, with heights from the lowlands to the mountains.
std::vector<Row> GeocentricAtEpochs() {
    std::vector<Row> rows;
    int i = 0;
    for (const auto& [lat, lon] : CzechArea(0.5)) {
        // The height advances once per point, from 115 to 1615 m, so the three epochs of a point
        // share it. A row has 19 longitudes and the cycle 16 heights, so the same meridian gets
        // another height in the next row.
        const Cartesian c =
            Grs80GeocentricFromGeographic({Radians(lat), Radians(lon), 115.0 + (i++ % 16) * 100});
        for (double epoch : kEpochs) {
            rows.push_back({c.X, c.Y, c.Z, epoch});
        }
    }
    return rows;
}

// The fourth column is the epoch and takes no part in the distance.
double Distance(const Cartesian& a, const Row& b) {
    return std::hypot(a.X - b[0], a.Y - b[1], a.Z - b[2]);
}

TEST(Etrs89CrossCheck, ItrfToEtrf2000AgreesWithin0_1MillimetreBothWays) {
    const std::vector<Row> itrf = GeocentricAtEpochs();
    for (const FrameCase& c : kFrameCases) {
        SCOPED_TRACE(c.name);
        std::vector<Row> cct;
        ASSERT_NO_FATAL_FAILURE(RunCct(c.operation, false, itrf, cct));
        double worst = 0;
        std::vector<Row> etrf;
        for (std::size_t i = 0; i < itrf.size(); ++i) {
            const Cartesian ours =
                Etrf2000FromItrf(c.frame, {itrf[i][0], itrf[i][1], itrf[i][2]}, itrf[i][3]);
            worst = std::max(worst, Distance(ours, cct[i]));
            // The way back starts from our own forward result, given to both programs, so the
            // second comparison measures the inverse alone and not the forward difference again.
            etrf.push_back({ours.X, ours.Y, ours.Z, itrf[i][3]});
        }
        // This run overwrites the forward rows in cct, so the loop above has to be finished with
        // them.
        ASSERT_NO_FATAL_FAILURE(RunCct(c.operation, true, etrf, cct));
        double worstBack = 0;
        for (std::size_t i = 0; i < etrf.size(); ++i) {
            const Cartesian ours =
                ItrfFromEtrf2000(c.frame, {etrf[i][0], etrf[i][1], etrf[i][2]}, etrf[i][3]);
            worstBack = std::max(worstBack, Distance(ours, cct[i]));
        }
        std::printf("%s: worst difference against cct %.2g mm, way back %.2g mm\n", c.name,
                    worst * 1000, worstBack * 1000);
        // Distances are in metres, so 1e-4 is the 0.1 mm of the test's name; only the printed
        // figures are scaled to millimetres.
        EXPECT_LT(worst, 1e-4);
        EXPECT_LT(worstBack, 1e-4);
    }
}

TEST(Etrs89CrossCheck, ItrfToEtrf2000OnLatitudeAndLongitudeAgreesWithin0_1Millimetre) {
    std::vector<Row> input;
    for (const auto& [lat, lon] : CzechArea(0.5)) {
        for (double epoch : kEpochs) {
            // cct expects longitude before latitude, while the calls under test take latitude
            // first. That is why the indices 1 and 0 appear swapped wherever these rows are read.
            input.push_back({lon, lat, 350.0, epoch});
        }
    }
    for (const FrameCase& c : kFrameCases) {
        if (c.operation[0] != '+') {
            continue;  // a database record cannot be a step of a pipeline
        }
        SCOPED_TRACE(c.name);
        std::vector<Row> cct;
        // The Helmert step works on geocentric X, Y, Z, so the pipeline converts to them first and
        // undoes that conversion at the end. The epoch travels along in the fourth column.
        ASSERT_NO_FATAL_FAILURE(RunCct(std::string("+proj=pipeline +step +proj=cart +ellps=GRS80 "
                                                   "+step ") +
                                           c.operation + " +step +inv +proj=cart +ellps=GRS80",
                                       false, input, cct));
        double worst = 0;
        for (std::size_t i = 0; i < input.size(); ++i) {
            const GeodeticPoint ours = Etrf2000GeodeticFromItrf(
                c.frame, {Radians(input[i][1]), Radians(input[i][0]), input[i][2]}, input[i][3]);
            // Horizontal and vertical differences are both in metres here and are judged
            // separately, the larger one counting, not their combined length.
            worst = std::max({worst,
                              GroundMetres(Degrees(ours.Latitude), Degrees(ours.Longitude),
                                           cct[i][1], cct[i][0]),
                              std::abs(ours.Height - cct[i][2])});
        }
        std::printf("%s on GRS80 latitude, longitude, height: worst %.2g mm\n", c.name,
                    worst * 1000);
        EXPECT_LT(worst, 1e-4);
    }
}

// ---- The grids ----

struct GridCase {
    // The operation repeats the grid's definition in cct's terms, independently of the constants
    // behind the enumerator, so an error in either one shows as a difference.
    const char* name;
    Etrs89Grid grid;
    const char* operation;
    double inverseTolerance;  // m, against cct -I
};

// PROJ 9.1's way back from LAEA stops at the Guidance Note's latitude series, 0.44 mm short in
// this area; ours adds a Newton step. So against cct -I it gets a looser bound, and the check
// that matters is the next test's: cct's forward of our way back.
const GridCase kGridCases[] = {
    {"ETRS89-TM33", Etrs89Grid::Tm33, "+proj=utm +zone=33 +ellps=GRS80", 1e-4},
    {"ETRS89-TM34", Etrs89Grid::Tm34, "+proj=utm +zone=34 +ellps=GRS80", 1e-4},
    {"ETRS89-LAEA", Etrs89Grid::Laea,
     "+proj=laea +lat_0=52 +lon_0=10 +x_0=4321000 +y_0=3210000 +ellps=GRS80", 6e-4},
    {"ETRS89-LCC", Etrs89Grid::Lcc,
     "+proj=lcc +lat_0=52 +lon_0=10 +lat_1=35 +lat_2=65 +x_0=4000000 +y_0=2800000 +ellps=GRS80",
     1e-4},
};

TEST(Etrs89CrossCheck, GridsAgreeWithin0_1Millimetre) {
    std::vector<Row> input;
    for (const auto& [lat, lon] : CzechArea(0.1)) {
        input.push_back({lon, lat, 0, 0});
    }
    for (const GridCase& c : kGridCases) {
        SCOPED_TRACE(c.name);
        std::vector<Row> cct;
        ASSERT_NO_FATAL_FAILURE(RunCct(c.operation, false, input, cct));
        double worst = 0;
        for (std::size_t i = 0; i < input.size(); ++i) {
            const GridPoint ours =
                Etrs89GridFromGeographic(c.grid, Radians(input[i][1]), Radians(input[i][0]));
            // Easting and northing are each held to the limit, so the distance between the two
            // points may be up to 1.4 times as large.
            worst = std::max(
                {worst, std::abs(ours.Easting - cct[i][0]), std::abs(ours.Northing - cct[i][1])});
        }
        std::printf("%s: worst difference against cct %.2g mm\n", c.name, worst * 1000);
        EXPECT_LT(worst, 1e-4);
    }
}

// Grid points on a 10 km raster through our way back, then cct's forward: the raster again.
TEST(Etrs89CrossCheck, GridsWayBackAgreesWithin0_1Millimetre) {
    for (const GridCase& c : kGridCases) {
        SCOPED_TRACE(c.name);
        // Two opposite corners set the extent. Meridians and parallels are curved on a grid, so
        // the rectangle between them only roughly covers the same ground as CzechArea.
        const GridPoint sw = Etrs89GridFromGeographic(c.grid, Radians(47.5), Radians(11.0));
        const GridPoint ne = Etrs89GridFromGeographic(c.grid, Radians(52.0), Radians(20.0));
        std::vector<GridPoint> raster;
        std::vector<Row> lonLat;
        // Rounding to the nearest 10 km can start the raster up to 5 km outside the corner: a
        // northing of 5263900 starts at 5260000. Multiples of 1e4 are exact in a double, so the
        // repeated addition does not drift.
        for (double n = std::round(sw.Northing / 1e4) * 1e4; n <= ne.Northing; n += 1e4) {
            for (double e = std::round(sw.Easting / 1e4) * 1e4; e <= ne.Easting; e += 1e4) {
                // GridPoint takes the northing first, the reverse of cct's columns. Both vectors
                // grow together, so one index names the same point in each.
                raster.push_back({n, e});
                const Geographic g = GeographicFromEtrs89Grid(c.grid, raster.back());
                lonLat.push_back({Degrees(g.Longitude), Degrees(g.Latitude), 0, 0});
            }
        }
        std::vector<Row> cct;
        // Sending our latitudes and longitudes through cct's forward projection has to land on the
        // raster again, which tests our inverse without relying on cct's.
        ASSERT_NO_FATAL_FAILURE(RunCct(c.operation, false, lonLat, cct));
        double worst = 0;
        for (std::size_t i = 0; i < raster.size(); ++i) {
            worst = std::max({worst, std::abs(raster[i].Easting - cct[i][0]),
                              std::abs(raster[i].Northing - cct[i][1])});
        }
        std::vector<Row> grid;
        for (const GridPoint& p : raster) {
            grid.push_back({p.Easting, p.Northing, 0, 0});
        }
        ASSERT_NO_FATAL_FAILURE(RunCct(c.operation, true, grid, cct));
        double worstInverse = 0;
        for (std::size_t i = 0; i < raster.size(); ++i) {
            // Here both sides are degrees, so the difference is turned into metres before it meets
            // the tolerance.
            worstInverse = std::max(worstInverse,
                                    GroundMetres(lonLat[i][1], lonLat[i][0], cct[i][1], cct[i][0]));
        }
        std::printf(
            "%s over %zu grid points: way back then cct forward %.2g mm; against cct -I "
            "%.2g mm\n",
            c.name, raster.size(), worst * 1000, worstInverse * 1000);
        EXPECT_LT(worst, 1e-4);
        EXPECT_LT(worstInverse, c.inverseTolerance);
    }
}

TEST(Etrs89CrossCheck, GeocentricAgreesWithin0_1MillimetreBothWays) {
    std::vector<Row> input;
    int i = 0;
    for (const auto& [lat, lon] : CzechArea(0.25)) {
        // Heights run from -50 to 1870 m in steps of 60, so points below the ellipsoid are
        // included. A step of 0.25 degrees gives 19 by 37, or 703, points.
        input.push_back({lon, lat, -50.0 + (i++ % 33) * 60, 0});
    }
    std::vector<Row> cct;
    ASSERT_NO_FATAL_FAILURE(RunCct("+proj=cart +ellps=GRS80", false, input, cct));
    double worst = 0;
    for (std::size_t k = 0; k < input.size(); ++k) {
        const Cartesian ours = Grs80GeocentricFromGeographic(
            {Radians(input[k][1]), Radians(input[k][0]), input[k][2]});
        worst = std::max(worst, Distance(ours, cct[k]));
    }
    std::vector<Row> geographic;
    // The way back starts from cct's geocentric output, so both inverses get identical input and
    // an error in our forward conversion cannot leak into this half.
    ASSERT_NO_FATAL_FAILURE(RunCct("+proj=cart +ellps=GRS80", true, cct, geographic));
    double worstBack = 0;
    for (std::size_t k = 0; k < cct.size(); ++k) {
        const GeodeticPoint ours = Grs80GeographicFromGeocentric({cct[k][0], cct[k][1], cct[k][2]});
        worstBack = std::max({worstBack,
                              GroundMetres(Degrees(ours.Latitude), Degrees(ours.Longitude),
                                           geographic[k][1], geographic[k][0]),
                              std::abs(ours.Height - geographic[k][2])});
    }
    std::printf("geocentric: worst difference against cct %.2g mm, way back %.2g mm\n",
                worst * 1000, worstBack * 1000);
    EXPECT_LT(worst, 1e-4);
    EXPECT_LT(worstBack, 1e-4);
}

// ---- Heights ----

struct HeightCase {
    // The parameters drive the code under test and the operation drives cct; the two must describe
    // the same offset and slopes for the comparison to mean anything.
    const char* name;
    VerticalOffsetAndSlope parameters;
    const char* operation;
};

// The slopes are in arc seconds: 0.026 is about 1.26e-7 rad, or 14 mm per degree of latitude. One
// degree north of the origin, on its meridian, the 0.130 m offset therefore becomes about 0.144 m.
const HeightCase kHeightCases[] = {
    {"Bpv -> EVRF2007", kBpvToEvrf2007,
     "+proj=vertoffset +lat_0=49.916666666666667 +lon_0=15.25 +dh=0.130 +slope_lat=0.026 "
     "+slope_lon=0 +ellps=GRS80"},
    {"Bpv -> EVRF2019", kBpvToEvrf2019,
     "+proj=vertoffset +lat_0=49.916666666666667 +lon_0=15.25 +dh=0.142 +slope_lat=0.026 "
     "+slope_lon=0.006 +ellps=GRS80"},
};

TEST(Etrs89CrossCheck, EvrfHeightsAgreeWithin0_1MillimetreBothWays) {
    std::vector<Row> input;
    int i = 0;
    for (const auto& [lat, lon] : CzechArea(0.1)) {
        // Heights cycle from 115 to 1515 m, so an offset that wrongly depended on the height would
        // show.
        input.push_back({lon, lat, 115.0 + (i++ % 15) * 100, 0});
    }
    for (const HeightCase& c : kHeightCases) {
        SCOPED_TRACE(c.name);
        std::vector<Row> forward;
        std::vector<Row> back;
        ASSERT_NO_FATAL_FAILURE(RunCct(c.operation, false, input, forward));
        // The same rows feed both directions, their height read once as Bpv and once as EVRF. This
        // is not a round trip, so errors in the two directions cannot cancel each other.
        ASSERT_NO_FATAL_FAILURE(RunCct(c.operation, true, input, back));
        double worst = 0;
        double worstBack = 0;
        for (std::size_t k = 0; k < input.size(); ++k) {
            const double lat = Radians(input[k][1]);
            const double lon = Radians(input[k][0]);
            // Only the third column is compared, because the operation changes the height and
            // leaves the position as it was.
            worst = std::max(
                worst, std::abs(EvrfFromBpv(c.parameters, input[k][2], lat, lon) - forward[k][2]));
            worstBack = std::max(
                worstBack, std::abs(BpvFromEvrf(c.parameters, input[k][2], lat, lon) - back[k][2]));
        }
        std::printf("%s: worst difference against cct %.2g mm, way back %.2g mm\n", c.name,
                    worst * 1000, worstBack * 1000);
        EXPECT_LT(worst, 1e-4);
        EXPECT_LT(worstBack, 1e-4);
    }
}

}  // namespace
}  // namespace quelbex
