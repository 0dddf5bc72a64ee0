// Runs the real quelbex-convert as a user would, in a scratch folder, and captures what it says.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/run_program.h"
#include "tests/fileconv/test_support.h"

namespace quelbex::testing {

// Names in the tests are UTF-8 strings (a std::string turned into a path is read in the ANSI code
// page on Windows).
inline std::string Data(const std::string& name) {
    return Utf8Of(DataPath(name));
}

struct RunResult {
    int status = -1;
    std::string out;
    std::string err;
};

// A scratch folder that is also the working directory of every run.
class CliTest : public ::testing::Test {
  protected:
    std::string At(const std::string& name) const { return dir_ / name; }

    // stdin from `input` ("" for the null device); stdout captured unless `stdoutTo` names a
    // file, which is then appended to.
    RunResult Convert(const std::vector<std::string>& args, const std::string& input = "",
                      const std::string& stdoutTo = "") {
        Redirections streams;
        streams.Input = input;
        streams.Output = stdoutTo.empty() ? At(".stdout") : stdoutTo;
        streams.AppendOutput = !stdoutTo.empty();
        streams.Errors = At(".stderr");
        RunResult run;
        run.status = RunProgram(QUELBEX_CONVERT, args, Utf8Of(dir_.Path()), streams);
        run.out = stdoutTo.empty() ? ReadBytes(At(".stdout")) : "";
        run.err = ReadBytes(At(".stderr"));
        return run;
    }

    ScratchDir dir_;
};

}  // namespace quelbex::testing
