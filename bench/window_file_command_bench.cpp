// Times the window's file command (every line flushed to the file) on a given point file:
//   window_file_command_bench INPUT OUTPUT
// Prints the seconds taken. The output is replaced without asking.
#include <chrono>
#include <cstdio>
#include <string>

#include "fileconv/file_command.h"

namespace {

class SilentHost : public quelbex::FileCommandHost {
  public:
    bool Confirm(const std::string&, const std::string&) override { return true; }
    void ShowMessage(const std::string& text) override {
        std::fprintf(stderr, "%s\n", text.c_str());
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: window_file_command_bench INPUT OUTPUT\n");
        return 2;
    }
    quelbex::FileConversionRequest request;
    request.InputName = argv[1];
    request.OutputName = argv[2];
    request.Layout = quelbex::InputLayout::Ascii;
    SilentHost host;
    quelbex::PointConversion record;
    const auto start = std::chrono::steady_clock::now();
    const auto outcome = quelbex::RunFileConversion(request, record, host);
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    std::printf("%.3f\n", seconds.count());
    return outcome == quelbex::FileConversionOutcome::Converted ? 0 : 1;
}
