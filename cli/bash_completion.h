// The bash completion of quelbex-convert, made from the tables that --help is made from: the
// modes, each mode's options and the words their values take.
#pragma once

#include <string>

namespace quelbex {

// A script for /usr/share/bash-completion/completions/quelbex-convert: it defines the function
// _quelbex_convert (reading COMP_WORDS and COMP_CWORD, filling COMPREPLY) and binds it to the
// command.
std::string BashCompletion();

}  // namespace quelbex
