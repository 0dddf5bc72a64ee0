// The tables of fixture files, data/cases.tsv and, for the way back, data/inverse_cases.tsv, that
// the file command's tests and the command-line tests both run: the same inputs must give the same
// bytes through either.
#pragma once

#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "fileconv/file_command.h"
#include "fileconv/layouts.h"
#include "fileconv/name_table.h"
#include "fileconv/output_options.h"
#include "fileconv/writers/column_groups.h"

namespace quelbex::testing {

// One row: an input fixture, its layout (a name of the layout table of its direction) and options
// as comma-separated words (planar geographic wgs height none third-quadrant header semicolon tab,
// points for the coordinate list as output, cuzk for the ČÚZK method, heights for heights read),
// the expected result bytes, and the line numbers reported as not converted ("-": none).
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

// data/refused.tsv: an input that is not in its layout as a whole, the Czech message the command
// shows, and the result bytes (the records before the fault).
struct RefusedRow {
    std::string Input, Layout, Message, Expected;
};

inline void PrintTo(const RefusedRow& row, std::ostream* os) {
    *os << row.Input;
}

inline std::vector<RefusedRow> LoadRefusedTable(const std::filesystem::path& table) {
    std::vector<RefusedRow> rows;
    std::ifstream in(table);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream fields(line);
        RefusedRow row;
        std::getline(fields, row.Input, '\t');
        std::getline(fields, row.Layout, '\t');
        std::getline(fields, row.Message, '\t');
        std::getline(fields, row.Expected);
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

// The option words that are neither a column group nor a separator: each the name of the
// command-line option that sets the flag.
struct FlagWord {
    std::string_view Name;
    bool OutputOptions::*Flag;
};
inline constexpr FlagWord kFlagWords[] = {
    {"third-quadrant", &OutputOptions::ThirdQuadrant},
    {"header", &OutputOptions::HeaderLine},
};

// The option word of the output format "points", the surveyor's coordinate list; its rows
// choose no columns.
inline constexpr std::string_view kPointsWord = "points";

// The words of the ČÚZK method and of heights read from the rest (the command line's
// "--method cuzk" and "--heights").
inline constexpr std::string_view kCuzkWord = "cuzk";
inline constexpr std::string_view kHeightsWord = "heights";

inline bool HasWord(const FixtureRow& row, std::string_view word) {
    for (const std::string& w : Words(row.Options)) {
        if (w == word) {
            return true;
        }
    }
    return false;
}

inline OutputFormat FormatOf(const FixtureRow& row) {
    return HasWord(row, kPointsWord) ? OutputFormat::SurveyorPoints : OutputFormat::Text;
}

inline ConversionMethod MethodOf(const FixtureRow& row) {
    return HasWord(row, kCuzkWord) ? ConversionMethod::Cuzk : ConversionMethod::Published;
}

// A row's options read through the name tables: column groups of `direction` (none chosen unless
// named; "none" names no group), separators and flags. Throws for a word no table has.
inline OutputOptions OptionsFromWords(const std::string& list,
                                      Direction direction = Direction::Forward) {
    OutputOptions options;
    VisitColumnGroups(direction, [&](const auto& groups) {
        for (const auto& group : groups) {
            options.*group.Chosen = false;
        }
    });
    for (const std::string& word : Words(list)) {
        const bool isGroup = VisitColumnGroups(direction, [&](const auto& groups) {
            const auto* group = FindByName(groups, word);
            if (group != nullptr) {
                options.*group->Chosen = true;
            }
            return group != nullptr;
        });
        if (isGroup) {
            continue;
        }
        if (const SeparatorRow* separator = FindByName(kSeparators, word)) {
            options.Separator = separator->Value;
        } else if (const FlagWord* flag = FindByName(kFlagWords, word)) {
            options.*flag->Flag = true;
        } else if (word != "none" && word != kPointsWord && word != kCuzkWord &&
                   word != kHeightsWord) {
            throw std::invalid_argument("unknown option in a fixture table: " + word);
        }
    }
    return options;
}

// The same words as quelbex-convert's options ("--inverse" first for the way back).
inline std::vector<std::string> CommandLineOptions(const std::string& list,
                                                   Direction direction = Direction::Forward) {
    std::vector<std::string> args;
    if (direction == Direction::Inverse) {
        args.push_back("--inverse");
    }
    std::string columns;
    for (const std::string& word : Words(list)) {
        const bool isGroup = VisitColumnGroups(
            direction, [&](const auto& groups) { return FindByName(groups, word) != nullptr; });
        if (isGroup || word == "none") {
            columns += (columns.empty() ? "" : ",") + word;
        } else if (FindByName(kSeparators, word) != nullptr) {
            args.insert(args.end(), {"--separator", word});
        } else if (word == kPointsWord) {
            args.insert(args.end(), {"--output-format", word});
        } else if (word == kCuzkWord) {
            args.insert(args.end(), {"--method", word});
        } else {
            args.push_back("--" + word);
        }
    }
    if (!columns.empty()) {
        args.insert(args.end(), {"--columns", columns});
    }
    return args;
}

inline InputLayout LayoutNamed(const std::string& name) {
    const LayoutRow* layout = FindLayout(name);
    if (layout == nullptr) {
        throw std::invalid_argument("unknown layout in a fixture table: " + name);
    }
    return layout->Value;
}

inline InputLayout LayoutOf(const FixtureRow& row) {
    return LayoutNamed(row.Layout);
}

// The way back's layout of a row of its table; "-" for the default.
inline InverseLayout InverseLayoutOf(const FixtureRow& row) {
    if (row.Layout == "-") {
        return InverseLayouts()[0].Value;
    }
    const InverseLayoutRow* layout = FindInverseLayout(row.Layout);
    if (layout == nullptr) {
        throw std::invalid_argument("unknown layout in a fixture table: " + row.Layout);
    }
    return layout->Value;
}

}  // namespace quelbex::testing
