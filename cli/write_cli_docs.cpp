// Writes the manual page and the bash completion of quelbex-convert while the project builds:
//   quelbex_cli_docs VERSION MANUAL_PAGE COMPLETION
#include <exception>
#include <fstream>
#include <iostream>
#include <string>

#include "cli/bash_completion.h"
#include "cli/manual_page.h"

namespace {

// Replaces any earlier file of that name.
bool Write(const std::string& name, const std::string& text) {
    std::ofstream file(name, std::ios::binary | std::ios::trunc);
    file << text;
    // Closing first pushes the buffered text out, so the one test below covers a failed opening,
    // writing and flushing alike.
    file.close();
    if (!file) {
        std::cerr << "quelbex_cli_docs: cannot write " << name << '\n';
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: quelbex_cli_docs VERSION MANUAL_PAGE COMPLETION\n";
        return 2;
    }
    try {
        // The completion is not attempted once the manual page has failed; either failure, or an
        // exception, ends in 1, and a wrong argument count in 2.
        return Write(argv[2], quelbex::ManualPage(argv[1])) &&
                       Write(argv[3], quelbex::BashCompletion())
                   ? 0
                   : 1;
    } catch (const std::exception& error) {
        std::cerr << "quelbex_cli_docs: " << error.what() << '\n';
        return 1;
    }
}
