/*
 * Collects bytes in a buffer and hands them to a FILE*, or keeps them in memory when file_ is
 * null. In memory Drain enlarges the buffer instead of emptying it, and used_ grows until
 * TakeBytes. With a file, a failure makes later drains discard their bytes while used_ still
 * returns to zero, so callers can go on writing.
 */
#include "fileconv/writers/result_output.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace quelbex {

// Put(char) stores right after Drain without checking again, so the buffer must never have size
// zero.
ResultOutput::ResultOutput(std::FILE* file, bool flushEveryLine, std::size_t bufferSize)
    : file_(file), flushEveryLine_(flushEveryLine), buffer_(bufferSize < 16 ? 16 : bufferSize) {}

ResultOutput::ResultOutput(ByteBuffer storage)
    : file_(nullptr), flushEveryLine_(false), buffer_(std::move(storage)) {
    buffer_.resize(std::max<std::size_t>(buffer_.capacity(), 4096));
}

ByteBuffer ResultOutput::TakeBytes() {
    buffer_.resize(used_);
    used_ = 0;
    return std::move(buffer_);
}

void ResultOutput::Drain() {
    if (file_ == nullptr) {  // in memory: room for as much again
        buffer_.resize(std::max<std::size_t>(buffer_.size() * 2, 4096));
        return;
    }
    if (!failed_ && used_ > 0 && std::fwrite(buffer_.data(), 1, used_, file_) != used_) {
        Fail();
    }
    used_ = 0;
}

void ResultOutput::Fail() {
    failed_ = true;
    error_ = errno;
}

bool ResultOutput::Flush() {
    if (file_ == nullptr) {
        return true;
    }
    Drain();
    if (!failed_ && std::fflush(file_) != 0) {
        Fail();
    }
    return !failed_;
}

void ResultOutput::PutBeyondRoom(std::string_view text) {
    // A large block goes to the file as it is, without a copy through the buffer.
    if (file_ != nullptr && text.size() >= buffer_.size()) {
        // What is already buffered must reach the file before the block, or the bytes would change
        // order.
        Drain();
        if (!failed_ && std::fwrite(text.data(), 1, text.size(), file_) != text.size()) {
            Fail();
        }
        return;
    }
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

}  // namespace quelbex
