// The line reader of every input: the bytes of a file or stream split into lines by the
// text-mode rules.
#pragma once

#include <cstdint>
#include <cstdio>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace quelbex {

// Hands out one line at a time, without its line end. A line ends at CR LF, at a lone LF or at a
// lone CR (old Mac files), so no CR ever reaches a record; a byte 26 (Ctrl-Z) ends the data as if
// the file ended there. The last line counts whether or not a line end follows it. Memory stays at
// one buffer plus the longest line.
class TextInput {
  public:
    // Does not take ownership of `file`; reads it from where it stands.
    explicit TextInput(std::FILE* file, std::size_t bufferSize = 64 * 1024);
    // Does not take ownership of `stream`. Reads no further than the next LF at a time, so that a
    // line typed at a terminal is handed out as soon as it is complete.
    explicit TextInput(std::istream& stream, std::size_t bufferSize = 64 * 1024);
    // Bytes already in memory, which must outlive this; lines are views into them.
    explicit TextInput(std::string_view bytes);
    // A copy would read through the original's buffer.
    TextInput(const TextInput&) = delete;
    TextInput& operator=(const TextInput&) = delete;

    // The next line; false when the data has ended (or a read failed, see ReadFailed). The view
    // stays valid until the next call.
    bool NextLine(std::string_view& line);

    // The bytes as they come, no line rules applied, for a layout that is not made of lines
    // (XML). Up to `size` bytes into `into`; fewer only at the end of the data or when a read
    // failed (see ReadFailed). Not to be mixed with NextLine on the same input.
    std::size_t ReadBytes(char* into, std::size_t size);

    // The same rules over bytes not read as lines, for a reader that cuts the data into blocks
    // of whole lines: where the data ends (at the first Ctrl-Z, else bytes.size()), and just
    // after the last line end that is surely complete (an LF, or a CR that some other byte
    // follows: the LF of a CR LF may still be coming), 0 for none.
    static std::size_t DataEnd(std::string_view bytes);
    static std::size_t LastWholeLineEnd(std::string_view bytes);

    // Counted from 1 by the line ends above; that of the line NextLine returned last.
    std::uint64_t LineNumber() const { return lineNumber_; }

    // True when the data ended because the file could not be read further (not at its end).
    bool ReadFailed() const { return readFailed_; }

  private:
    bool Fill();

    std::FILE* file_ = nullptr;
    std::istream* stream_ = nullptr;
    std::vector<char> buffer_;
    const char* data_ = nullptr;  // the bytes between pos_ and end_: buffer_'s or the caller's
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    std::string carry_;       // a line that spans two buffer fills
    bool skipLf_ = false;     // the last line ended at a CR: an LF right after it belongs to it
    bool dataEnded_ = false;  // end of file, Ctrl-Z or read error
    bool readFailed_ = false;
    std::uint64_t lineNumber_ = 0;
};

}  // namespace quelbex
