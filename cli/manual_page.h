// The manual page of quelbex-convert, made from the tables that --help is made from (the modes,
// their usage and help texts, their option rows), so that the two cannot tell different stories.
#pragma once

#include <string>
#include <string_view>

namespace quelbex {

// The page in roff with the man macros, UTF-8, for section 1. Throws std::runtime_error when a
// mode's help does not list its option table as OptionsHelp writes it.
std::string ManualPage(std::string_view version);

}  // namespace quelbex
