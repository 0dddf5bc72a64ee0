// Windows entry point of quelbex-convert. The narrow argv of a Windows program is in the ANSI
// code page and loses Czech letters that the code page lacks; the UTF-16 command line keeps
// every name, and the rest of the program works in UTF-8.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "cli/entry_point.h"

namespace {

std::string Utf8(const wchar_t* wide) {
    const int length = ::WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    if (length <= 1) {
        return {};
    }
    std::string text(static_cast<std::size_t>(length), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide, -1, text.data(), length, nullptr, nullptr);
    text.pop_back();  // the terminating zero
    return text;
}

bool IsConsole(DWORD which) {
    DWORD mode = 0;
    return ::GetConsoleMode(::GetStdHandle(which), &mode) != 0;
}

// The messages are UTF-8. A console shows them as such only while its output code page is
// UTF-8, so that is set for the program's run and the user's own code page put back at the end.
// Redirected output gets the UTF-8 bytes unchanged and needs nothing.
class Utf8Console {
  public:
    Utf8Console() {
        if (IsConsole(STD_OUTPUT_HANDLE) || IsConsole(STD_ERROR_HANDLE)) {
            previous_ = ::GetConsoleOutputCP();
            changed_ = previous_ != CP_UTF8 && ::SetConsoleOutputCP(CP_UTF8) != 0;
        }
    }
    ~Utf8Console() {
        if (changed_) {
            std::cout.flush();
            std::cerr.flush();
            std::fflush(nullptr);
            ::SetConsoleOutputCP(previous_);
        }
    }
    Utf8Console(const Utf8Console&) = delete;
    Utf8Console& operator=(const Utf8Console&) = delete;

  private:
    UINT previous_ = 0;
    bool changed_ = false;
};

}  // namespace

int wmain(int argc, wchar_t** argv) {
    Utf8Console console;
    // The same bytes as on Linux: no LF is turned into CR LF, no CR LF read as LF, and Ctrl-Z
    // does not end standard input early.
    for (std::FILE* stream : {stdin, stdout, stderr}) {
        ::_setmode(::_fileno(stream), _O_BINARY);
    }
    std::vector<std::string> args;
    args.reserve(static_cast<std::size_t>(argc));
    for (int i = 0; i < argc; ++i) {
        args.push_back(Utf8(argv[i]));
    }
    std::vector<char*> pointers;
    for (std::string& arg : args) {
        pointers.push_back(arg.data());
    }
    pointers.push_back(nullptr);
    return quelbex::ConvertMain(argc, pointers.data());
}
