// Runs the real quelbex-convert as a user would, in a scratch folder, and captures what it says.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/fileconv/test_support.h"

namespace quelbex::testing {

inline std::filesystem::path Data(const std::string& name) {
    return DataPath(name);
}

inline std::string Quote(const std::string& word) {
    std::string quoted = "'";
    for (char c : word) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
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

    // stdin from `input` ("" for /dev/null); stdout captured unless `stdoutTo` names a file,
    // which is then appended to.
    RunResult Convert(const std::vector<std::string>& args, const std::string& input = "",
                      const std::string& stdoutTo = "") {
        std::string command = "cd " + Quote(dir_.Path().string()) + " && " + Quote(QUELBEX_CONVERT);
        for (const std::string& arg : args) {
            command += " " + Quote(arg);
        }
        command += " <" + Quote(input.empty() ? "/dev/null" : input);
        command += stdoutTo.empty() ? " >" + Quote(At(".stdout")) : " >>" + Quote(stdoutTo);
        command += " 2>" + Quote(At(".stderr"));
        const int raw = std::system(command.c_str());
        RunResult run;
        run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        run.out = stdoutTo.empty() ? ReadBytes(At(".stdout")) : "";
        run.err = ReadBytes(At(".stderr"));
        return run;
    }

    ScratchDir dir_;
};

}  // namespace quelbex::testing
