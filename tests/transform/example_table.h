// Worked examples kept as tab-separated tables in data/, each with its source and tolerance in
// its comment lines: lines starting with '#' are comments, the first other line names the
// columns, and each further line is one example.
#pragma once

#include <fast_float/fast_float.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace quelbex::testing {

class ExampleTable {
  public:
    using Row = std::map<std::string, double>;

    explicit ExampleTable(const std::string& name) {
        std::ifstream in(std::filesystem::path(QUELBEX_TRANSFORM_DATA) / name);
        EXPECT_TRUE(in) << name;
        std::vector<std::string> columns;
        for (std::string line; std::getline(in, line);) {
            if (line.empty() || line[0] == '#') {
                continue;
            }
            std::vector<std::string> cells;
            std::istringstream fields(line);
            for (std::string cell; std::getline(fields, cell, '\t');) {
                cells.push_back(cell);
            }
            if (columns.empty()) {
                columns = cells;
                continue;
            }
            EXPECT_EQ(cells.size(), columns.size()) << line;
            Row row;
            for (std::size_t i = 0; i < cells.size() && i < columns.size(); ++i) {
                double value = 0;
                const char* end = cells[i].data() + cells[i].size();
                // (fast_float: not every C++ library has from_chars for doubles)
                EXPECT_EQ(fast_float::from_chars(cells[i].data(), end, value).ptr, end) << cells[i];
                row[columns[i]] = value;
            }
            rows_.push_back(row);
        }
        EXPECT_FALSE(rows_.empty()) << name;
    }

    const std::vector<Row>& Rows() const { return rows_; }

  private:
    std::vector<Row> rows_;
};

}  // namespace quelbex::testing
