// The table of fixture files, data/cases.tsv, that the file command's tests and the command-line
// tests both run: the same inputs must give the same bytes through either.
#pragma once

#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace quelbex::testing {

// One row: an input fixture, its layout ("ascii" or "waypoint") and options as comma-separated
// words (planar geographic wgs none third-quadrant header semicolon tab), the expected result
// bytes, and the line numbers reported as not converted ("-": none).
struct FixtureRow {
    std::string Input, Layout, Options, Expected, Skipped;
};

// Names the case in test listings instead of dumping its bytes.
inline void PrintTo(const FixtureRow& row, std::ostream* os) {
    *os << row.Input << " -> " << row.Expected;
}

inline std::vector<FixtureRow> LoadFixtureTable(const std::filesystem::path& table) {
    std::vector<FixtureRow> rows;
    std::ifstream in(table);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream fields(line);
        FixtureRow row;
        std::getline(fields, row.Input, '\t');
        std::getline(fields, row.Layout, '\t');
        std::getline(fields, row.Options, '\t');
        std::getline(fields, row.Expected, '\t');
        std::getline(fields, row.Skipped);
        rows.push_back(row);
    }
    return rows;
}

// The words of a comma-separated list.
inline std::vector<std::string> Words(const std::string& list) {
    std::vector<std::string> words;
    std::istringstream in(list);
    for (std::string word; std::getline(in, word, ',');) {
        words.push_back(word);
    }
    return words;
}

}  // namespace quelbex::testing
