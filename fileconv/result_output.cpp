/*
 * Gathers text in a buffer of fixed size and passes it to the C stream when the buffer is full, on
 * Flush, or after each line if asked. A failed write sticks: later text is accepted but dropped.
 */
#include "fileconv/result_output.h"

#include <algorithm>
#include <cstring>

namespace quelbex {

ResultOutput::ResultOutput(std::FILE* file, bool flushEveryLine, std::size_t bufferSize)
    : file_(file), flushEveryLine_(flushEveryLine), buffer_(bufferSize < 16 ? 16 : bufferSize) {}

void ResultOutput::Drain() {
    if (!failed_ && used_ > 0 && std::fwrite(buffer_.data(), 1, used_, file_) != used_) {
        failed_ = true;
    }
    // Emptied after a failure too; otherwise Put would find the buffer full forever and never end.
    used_ = 0;
}

bool ResultOutput::Flush() {
    Drain();
    if (!failed_ && std::fflush(file_) != 0) {
        failed_ = true;
    }
    return !failed_;
}

void ResultOutput::Put(std::string_view text) {
    while (!text.empty()) {
        if (used_ == buffer_.size()) {
            Drain();
        }
        const std::size_t n = std::min(text.size(), buffer_.size() - used_);
        std::memcpy(buffer_.data() + used_, text.data(), n);
        used_ += n;
        text.remove_prefix(n);
    }
}

void ResultOutput::EndLine() {
    Put("\r\n");
    if (flushEveryLine_) {
        Flush();
    }
}

}  // namespace quelbex
