// The input of a long conversion cut into blocks of whole lines, which are then read apart.
#pragma once

#include <cstddef>

#include "fileconv/byte_buffer.h"
#include "fileconv/readers/text_input.h"

namespace quelbex {

// Cuts the input into blocks of whole lines, by TextInput's rules: a block ends after its last
// line end that is surely complete, never between the CR and LF of one; a line longer than a
// block makes the block longer; the data ends at the first Ctrl-Z.
class BlockCutter {
  public:
    BlockCutter(TextInput& input, std::size_t blockBytes);

    // The next block into `block`, its contents replaced; false at the end of the data.
    bool Next(ByteBuffer& block) {
        block.clear();
        return Append(block);
    }

    // The next block's lines added to `block`; false, and `block` as it was, at the end of the
    // data.
    bool Append(ByteBuffer& block);

  private:
    TextInput& input_;
    std::size_t blockBytes_;
    ByteBuffer carry_;  // bytes after the last cut, the start of the next block
    bool ended_ = false;
};

}  // namespace quelbex
