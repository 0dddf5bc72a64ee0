// The reference points of the ČÚZK method (data/cuzk_vectors.tsv, and with heights
// data/heights_vectors.tsv), read by the core's tests and the front ends': ETRS89 degrees and
// S-JTSK metres, or a point the method must refuse.
#pragma once

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace quelbex::testing {

// The vectors' own tolerances.
inline constexpr double kCuzkMetreTolerance = 1e-4;   // X and Y: 0.1 mm
inline constexpr double kCuzkDegreeTolerance = 1e-9;  // latitude and longitude of the way back

struct CuzkVector {
    double lat, lon;  // degrees, ETRS89
    bool outside;     // the table does not cover it: no x, y
    double x, y;      // m, S-JTSK southing and westing
    std::string place;
};

inline std::vector<CuzkVector> ReadCuzkVectors(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    std::vector<CuzkVector> rows;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#' || line.rfind("lat\t", 0) == 0) {
            continue;
        }
        std::istringstream fields(line);
        std::string lat, lon, x, y, place;
        std::getline(fields, lat, '\t');
        std::getline(fields, lon, '\t');
        std::getline(fields, x, '\t');
        std::getline(fields, y, '\t');
        std::getline(fields, place);
        const bool outside = x == "outside";
        rows.push_back({std::stod(lat), std::stod(lon), outside, outside ? 0 : std::stod(x),
                        outside ? 0 : std::stod(y), place});
    }
    return rows;
}

struct HeightVector {
    double lat, lon, h;  // degrees, ETRS89; m, ellipsoidal height
    bool outside;        // the table or the quasigeoid does not cover it: no x, y, H
    double x, y, H;      // m, S-JTSK southing and westing, normal height in Bpv
    std::string place;
};

inline std::vector<HeightVector> ReadHeightVectors(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    std::vector<HeightVector> rows;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#' || line.rfind("lat\t", 0) == 0) {
            continue;
        }
        std::istringstream fields(line);
        std::string cells[6], place;
        for (std::string& cell : cells) {
            std::getline(fields, cell, '\t');
        }
        std::getline(fields, place);
        const bool outside = cells[3] == "outside";
        const auto value = [&](int i) { return outside ? 0 : std::stod(cells[i]); };
        rows.push_back({std::stod(cells[0]), std::stod(cells[1]), std::stod(cells[2]), outside,
                        value(3), value(4), value(5), place});
    }
    return rows;
}

}  // namespace quelbex::testing
