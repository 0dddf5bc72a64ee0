// The result file's bytes, written through a buffer.
#pragma once

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "fileconv/byte_buffer.h"

namespace quelbex {

// A buffered byte sink over a FILE*. The window's command flushes after every line, so that each
// line is in the file before the next record is read; the command-line mode flushes when the
// buffer is full and at the end. The bytes are the same either way. After a failed write every
// later write does nothing.
//
// Or a sink in memory, where a block of result lines waits for its turn in the file: it keeps
// every byte and never fails.
class ResultOutput {
  public:
    // Does not take ownership of `file`.
    ResultOutput(std::FILE* file, bool flushEveryLine, std::size_t bufferSize = 64 * 1024);
    // In memory, in `storage` (whose capacity is reused; its contents are dropped).
    explicit ResultOutput(ByteBuffer storage);

    void Put(char c) {
        if (used_ == buffer_.size()) {
            Drain();
        }
        buffer_[used_++] = c;
    }
    void Put(std::string_view text) {
        if (text.size() <= buffer_.size() - used_) {  // the ids, separators and line ends
            std::copy(text.begin(), text.end(), buffer_.data() + used_);
            used_ += text.size();
            return;
        }
        PutBeyondRoom(text);
    }

    // Room for `n` bytes at the end of the buffer, written in place and then claimed, which
    // saves a copy for the short texts of numbers. Null when the buffer is smaller than `n`.
    char* Room(std::size_t n) {
        if (buffer_.size() - used_ < n) {
            Drain();
            if (buffer_.size() - used_ < n) {
                return nullptr;
            }
        }
        return buffer_.data() + used_;
    }
    // The first `n` bytes of the last Room are the output's.
    void Claim(std::size_t n) { used_ += n; }

    // CR LF; flushes when the output flushes every line.
    void EndLine() {
        Put("\r\n");
        if (flushEveryLine_) {
            Flush();
        }
    }

    // Hands the buffer to the file and flushes the FILE*. False once any write has failed.
    bool Flush();

    bool FlushesEveryLine() const { return flushEveryLine_; }
    bool Failed() const { return failed_; }
    // The errno value of the first failed write; 0 when none failed or the system gave none.
    int Error() const { return error_; }

    // In memory: the bytes written, sized to them; the output is empty afterwards.
    ByteBuffer TakeBytes();

  private:
    void PutBeyondRoom(std::string_view text);
    void Drain();
    void Fail();

    std::FILE* file_;
    bool flushEveryLine_;
    bool failed_ = false;
    int error_ = 0;
    ByteBuffer buffer_;
    std::size_t used_ = 0;
};

}  // namespace quelbex
