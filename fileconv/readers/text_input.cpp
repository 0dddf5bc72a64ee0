/*
 * Cuts the bytes of a C file, a stream or a block of memory into lines, copying a line only when
 * it spans two fills. NextLine looks for a line end between pos_ and end_ and calls Fill once that
 * window is used up; memory input has its whole window from the start, so there Fill only marks
 * the end. Nothing clears dataEnded_, and both Fill and ReadBytes give up once it is set. For
 * files and streams ReadBytes bypasses the buffer.
 */
#include "fileconv/readers/text_input.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace quelbex {

namespace {

constexpr char kCtrlZ = 26;

bool EndsLine(char c) {
    return c == '\n' || c == '\r' || c == kCtrlZ;
}

// The first LF, CR or Ctrl-Z in [p, stop), else stop. Eight bytes at a time: every byte below 27
// is flagged (the lowest flag is exact, as a borrow runs only upwards from a flagged byte) and
// then looked at, since tabs and the other control bytes are flagged too.
const char* FindLineEnd(const char* p, const char* stop) {
    constexpr std::uint64_t kEachByte = 0x0101010101010101;
    if constexpr (std::endian::native == std::endian::little) {
        while (stop - p >= 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, p, 8);
            const std::uint64_t below = (word - 27 * kEachByte) & ~word & (0x80 * kEachByte);
            if (below == 0) {
                p += 8;
                continue;
            }
            // A flag is the top bit of its byte: the third byte's is bit 23, and 23 / 8 = 2 steps
            // p onto it.
            p += std::countr_zero(below) / 8;
            if (EndsLine(*p)) {
                return p;
            }
            ++p;
        }
    }
    // The last seven bytes at most, or the whole range on a big-endian machine.
    while (p != stop && !EndsLine(*p)) {
        ++p;
    }
    return p;
}

}  // namespace

// A size of 0 becomes 1, as a read of no bytes would look like the end of the data.
TextInput::TextInput(std::FILE* file, std::size_t bufferSize)
    : file_(file), buffer_(bufferSize == 0 ? 1 : bufferSize), data_(buffer_.data()) {}

TextInput::TextInput(std::istream& stream, std::size_t bufferSize)
    : stream_(&stream), buffer_(bufferSize == 0 ? 1 : bufferSize), data_(buffer_.data()) {}

TextInput::TextInput(std::string_view bytes) : data_(bytes.data()), end_(bytes.size()) {}

bool TextInput::Fill() {
    if (dataEnded_ || (file_ == nullptr && stream_ == nullptr)) {
        dataEnded_ = true;
        return false;
    }
    std::size_t got = 0;
    if (file_ != nullptr) {
        got = std::fread(buffer_.data(), 1, buffer_.size(), file_);
    } else {
        for (char c; got < buffer_.size() && stream_->get(c);) {
            buffer_[got++] = c;
            if (c == '\n') {
                break;
            }
        }
    }
    if (got == 0) {
        dataEnded_ = true;
        // Reached only when nothing came: bytes read before an error are handed out first, and a
        // later Fill reports it.
        readFailed_ = file_ != nullptr ? std::ferror(file_) != 0 : stream_->bad();
        return false;
    }
    pos_ = 0;
    end_ = got;
    return true;
}

std::size_t TextInput::ReadBytes(char* into, std::size_t size) {
    if (dataEnded_ || size == 0) {
        return 0;
    }
    std::size_t got = 0;
    if (file_ == nullptr && stream_ == nullptr) {
        got = std::min(size, end_ - pos_);
        std::memcpy(into, data_ + pos_, got);
        pos_ += got;
        dataEnded_ = pos_ == end_;
    } else if (file_ != nullptr) {
        got = std::fread(into, 1, size, file_);
        if (got < size) {
            dataEnded_ = true;
            readFailed_ = std::ferror(file_) != 0;
        }
    } else {
        stream_->read(into, static_cast<std::streamsize>(size));
        got = static_cast<std::size_t>(stream_->gcount());
        if (got < size) {
            dataEnded_ = true;
            readFailed_ = stream_->bad();
        }
    }
    return got;
}

std::size_t TextInput::DataEnd(std::string_view bytes) {
    const void* z = std::memchr(bytes.data(), kCtrlZ, bytes.size());
    return z != nullptr ? static_cast<std::size_t>(static_cast<const char*>(z) - bytes.data())
                        : bytes.size();
}

std::size_t TextInput::LastWholeLineEnd(std::string_view bytes) {
    if (const std::size_t lf = bytes.rfind('\n'); lf != std::string_view::npos) {
        return lf + 1;
    }
    // No LF at all, so no CR here is followed by one: each ends its line, but the last byte's
    // LF may be in the next read.
    if (bytes.size() > 1) {
        // In "ab\rcd\r" the last CR is left out of the search, the one at 2 is found and 3 is
        // returned.
        if (const std::size_t cr = bytes.substr(0, bytes.size() - 1).rfind('\r');
            cr != std::string_view::npos) {
            return cr + 1;
        }
    }
    return 0;
}

bool TextInput::NextLine(std::string_view& line) {
    carry_.clear();
    bool pending = false;  // bytes of this line seen in an earlier fill
    for (;;) {
        if (pos_ == end_ && !Fill()) {
            if (pending) {
                ++lineNumber_;
                line = carry_;
                return true;
            }
            return false;
        }
        if (skipLf_) {
            // The CR may have been the last byte of the previous fill, so its LF is dropped here,
            // after Fill, and the loop checks again for bytes left.
            skipLf_ = false;
            if (data_[pos_] == '\n') {
                ++pos_;
                continue;
            }
        }
        const char* begin = data_ + pos_;
        const char* stop = data_ + end_;
        const char* p = FindLineEnd(begin, stop);
        if (p == stop) {
            // The next Fill overwrites buffer_, so the piece is copied: with a buffer of four,
            // "abcdef" is carried as "abcd" and completed by "ef".
            carry_.append(begin, p);
            pending = true;
            pos_ = end_;
            continue;
        }
        const char ender = *p;
        pos_ = static_cast<std::size_t>(p - data_) + 1;
        if (ender == kCtrlZ) {
            dataEnded_ = true;
            // Empties the window so that the next call goes to Fill, which refuses; the bytes
            // themselves stay, so the view made below still holds.
            pos_ = end_ = 0;
            // Ctrl-Z right after a line end adds no empty line, while an "ab" before it still
            // counts as one.
            if (!pending && p == begin) {
                return false;
            }
        } else if (ender == '\r') {
            skipLf_ = true;
        }
        ++lineNumber_;
        if (pending) {
            carry_.append(begin, p);
            line = carry_;
        } else {
            line = std::string_view(begin, static_cast<std::size_t>(p - begin));
        }
        return true;
    }
}

}  // namespace quelbex
