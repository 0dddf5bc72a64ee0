// Runs a program as a user's shell would, without a shell: arguments passed as they are (UTF-8;
// on Windows through the UTF-16 command line), standard streams redirected to files.
#pragma once

#include <string>
#include <vector>

namespace quelbex::testing {

struct Redirections {
    std::string Input;          // standard input from this file; "" for the null device
    std::string Output;         // standard output to this file
    bool AppendOutput = false;  // add to Output instead of emptying it first
    std::string Errors;         // standard error to this file
};

// Runs `program` with `args` in the folder `workDir` and waits for it. Returns its exit status,
// or -1 when it could not be started or did not end normally. Names are UTF-8.
int RunProgram(const std::string& program, const std::vector<std::string>& args,
               const std::string& workDir, const Redirections& streams);

}  // namespace quelbex::testing
