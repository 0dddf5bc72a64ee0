// The result file is written beside the output and put in its place only once it is whole and on
// the disk: a full disk, a failed write, a crash or a kill leave the old output byte for byte as
// it was (or no file where there was none).
#pragma once

#include <cstdio>
#include <memory>
#include <string>

namespace quelbex {

// Why a write or an open failed, in the user's words, for an errno value; empty when the system
// gave no reason.
std::string FailureReason(int error);

// What a new file's name holds while it has one: ".<output's name>.quelbex-tmp-XXXXXX". A file
// that a killed run left behind carries it, and the next run into that folder removes it.
inline constexpr const char* kUnfinishedMark = ".quelbex-tmp-";

// On Linux the new file has no name at all until it is whole (O_TMPFILE), so not even a kill
// leaves anything behind; where the file system can't do that, and on Windows, it has a hidden
// name with kUnfinishedMark. It takes the old output's permission bits (the umask's for a new
// output). An output that is a symbolic link has its target replaced, and the link stays. An
// existing output that is no regular file (a device, a pipe) is written directly, as before.
class ReplacingOutput {
  public:
    ReplacingOutput();
    ReplacingOutput(const ReplacingOutput&) = delete;
    ReplacingOutput& operator=(const ReplacingOutput&) = delete;
    // Drops the new file unless Finish succeeded.
    ~ReplacingOutput();

    // Prepares the new file for the output named `name` (UTF-8). False, with Reason(), when the
    // folder can't take it: a read-only or missing folder fails here, before any work.
    bool Open(const std::string& name);

    // Where the result's bytes go; owned by this object.
    std::FILE* Stream() const { return stream_; }

    // Flushes the data to the disk and puts the new file in the output's place. False, with
    // Reason(), when that failed; the old output then stays.
    bool Finish();

    // Drops the new file; the old output stays.
    void Abandon();

    // Why Open or Finish failed, in the user's words; empty when the system gave no reason.
    const std::string& Reason() const { return reason_; }

  private:
    struct Place;  // where the new file is, in the platform's terms

    bool Fail(int error);  // an errno value; always false

    std::FILE* stream_ = nullptr;
    bool direct_ = false;  // a device or pipe, written in place
    std::unique_ptr<Place> place_;
    std::string reason_;
};

}  // namespace quelbex
