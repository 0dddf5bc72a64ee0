// Looking a word up in one of the name tables (layouts, separators, column groups, modes).
#pragma once

#include <iterator>
#include <string_view>

namespace quelbex {

// The row of `rows` whose Name is `name`, or nullptr.
template <class Rows>
auto FindByName(const Rows& rows, std::string_view name) -> decltype(&*std::begin(rows)) {
    for (const auto& row : rows) {
        if (row.Name == name) {
            return &row;
        }
    }
    return nullptr;
}

}  // namespace quelbex
