// Cross-check of the whole chain against PROJ's `cct`, an independent implementation of the same
// datum shift and projection. The stored constants alone account for about 0.035 mm, so 0.1 mm
// over the whole country is a tight bound that any slip in a formula would break.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "transform/angle.h"
#include "transform/inverse_conversion.h"
#include "transform/point_conversion.h"

namespace quelbex {
namespace {

constexpr const char* kPipeline =
    "+proj=pipeline +step +proj=axisswap +order=2,1 "
    "+step +proj=unitconvert +xy_in=deg +xy_out=rad "
    "+step +proj=cart +a=6378137 +rf=298.257223563 "
    "+step +proj=helmert +x=-570.69 +y=-85.69 +z=-462.84 +rx=4.99821 +ry=1.58676 +rz=5.26110 "
    "+s=-3.543 +convention=coordinate_frame "
    "+step +inv +proj=cart +a=6377397.15508 +rf=299.152812853 "
    "+step +proj=krovak +ellps=bessel +czech +step +proj=axisswap +order=2,1";

struct GridPoint {
    double lat, lon;
};

std::vector<GridPoint> CzechGrid() {
    std::vector<GridPoint> grid;
    for (int i = 0; i <= 26; ++i) {      // latitude 48.5 .. 51.1
        for (int j = 0; j <= 69; ++j) {  // longitude 12.0 .. 18.9
            grid.push_back({48.5 + i * 0.1, 12.0 + j * 0.1});
        }
    }
    return grid;
}

TEST(ProjCrossCheck, PlanarCoordinatesAgreeWithin0_1MillimetreOverTheCountry) {
    const auto dir = std::filesystem::path(testing::TempDir()) / "quelbex_proj_crosscheck";
    std::filesystem::create_directories(dir);
    const auto input = dir / "grid.txt";
    const std::vector<GridPoint> grid = CzechGrid();
    {
        std::ofstream out(input);
        out.precision(17);
        for (const GridPoint& p : grid) {
            out << p.lat << ' ' << p.lon << " 0 0\n";
        }
    }
    const std::string command =
        std::string(QUELBEX_CCT) + " -d 8 " + kPipeline + " " + input.string();
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);

    double worst = 0;
    std::size_t read = 0;
    double projX, projY, z, t;
    while (read < grid.size() &&
           std::fscanf(pipe, "%lf %lf %lf %lf", &projX, &projY, &z, &t) == 4) {
        PointConversion c;
        ConvertPoint(c, DegreesToRadians(grid[read].lat), DegreesToRadians(grid[read].lon));
        worst = std::max({worst, std::abs(c.KrovakX - projX), std::abs(c.KrovakY - projY)});
        ++read;
    }
    ASSERT_EQ(pclose(pipe), 0) << command;
    ASSERT_EQ(read, grid.size());
    RecordProperty("worst_difference_mm", std::to_string(worst * 1000));
    std::printf("worst planar difference against cct over %zu points: %.4f mm\n", read,
                worst * 1000);
    EXPECT_LT(worst, 1e-4);
}

// The way back against `cct -I` with the same pipeline, over the Czech Republic and Slovakia.
// PROJ inverts the Helmert step approximately and takes the Bessel height as 0, so about 2 mm
// apart is expected; 5 mm is the bound.
TEST(ProjCrossCheck, InverseAgreesWithin5MillimetresOverTheArea) {
    const auto dir = std::filesystem::path(testing::TempDir()) / "quelbex_proj_crosscheck";
    std::filesystem::create_directories(dir);
    const auto input = dir / "planar.txt";
    std::vector<PointConversion> points;
    for (int i = 0; i <= 34; ++i) {       // latitude 47.7 .. 51.1
        for (int j = 0; j <= 106; ++j) {  // longitude 12.0 .. 22.6
            PointConversion c;
            ConvertPoint(c, DegreesToRadians(47.7 + i * 0.1), DegreesToRadians(12.0 + j * 0.1));
            points.push_back(c);
        }
    }
    {
        std::ofstream out(input);
        out.precision(17);
        for (const PointConversion& c : points) {
            out << c.KrovakX << ' ' << c.KrovakY << " 0 0\n";
        }
    }
    const std::string command =
        std::string(QUELBEX_CCT) + " -I -d 12 " + kPipeline + " " + input.string();
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);

    double worst = 0;
    std::size_t read = 0;
    double projLat, projLon, h, t;
    while (read < points.size() &&
           std::fscanf(pipe, "%lf %lf %lf %lf", &projLat, &projLon, &h, &t) == 4) {
        InverseConversion c;
        ConvertInverse(c, points[read].KrovakX, points[read].KrovakY);
        // Metres on the ground; a mean radius is good to 0.5 %, ample here.
        const double radius = 6.37e6;
        const double north = (c.LatWgs - DegreesToRadians(projLat)) * radius;
        const double east = (c.LonWgs - DegreesToRadians(projLon)) * radius * std::cos(c.LatWgs);
        worst = std::max(worst, std::hypot(north, east));
        ++read;
    }
    ASSERT_EQ(pclose(pipe), 0) << command;
    ASSERT_EQ(read, points.size());
    RecordProperty("worst_inverse_difference_mm", std::to_string(worst * 1000));
    std::printf("worst inverse difference against cct -I over %zu points: %.4f mm\n", read,
                worst * 1000);
    EXPECT_LT(worst, 5e-3);
}

}  // namespace
}  // namespace quelbex
