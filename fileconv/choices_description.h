// Every choice of a conversion as JSON, from the same tables that the command line and the
// window read, for a front-end that is not written in C++ (the web page). Written at build time.
#pragma once

#include <string>
#include <string_view>

namespace quelbex {

// One object: "conversions" (direction, output format, the options that apply, the file ending
// and the window's label), "layouts", "columnGroups" (each per direction), "separators" and
// "methods", each in its table's order; the texts are the tables' Czech texts, UTF-8.
std::string ChoicesDescription();

// `text` as a JSON string, quotes included.
std::string JsonString(std::string_view text);

}  // namespace quelbex
