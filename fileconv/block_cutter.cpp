/*
 * Reads fixed-size pieces until the block holds a complete line end, cuts there and carries the
 * remainder over to the next call. With pieces of 4 bytes, "ab\ncd" gives "ab\n" and carries "c";
 * the next call adds "d", meets the end and gives "cd".
 */
#include "fileconv/block_cutter.h"

#include <algorithm>
#include <string_view>

namespace quelbex {

BlockCutter::BlockCutter(TextInput& input, std::size_t blockBytes)
    : input_(input), blockBytes_(std::max<std::size_t>(blockBytes, 1)) {}

bool BlockCutter::Append(ByteBuffer& block) {
    const std::size_t start = block.size();
    block.insert(block.end(), carry_.begin(), carry_.end());
    carry_.clear();
    for (;;) {
        if (ended_) {
            // The last line may lack a line end, so whatever was gathered still counts as a block.
            return block.size() > start;
        }
        const std::size_t old = block.size();
        block.resize(old + blockBytes_);
        const std::size_t got = input_.ReadBytes(block.data() + old, blockBytes_);
        const std::size_t kept = TextInput::DataEnd(std::string_view(block.data() + old, got));
        block.resize(old + kept);
        // Either a short read or a Ctrl-Z leaves fewer bytes than asked for.
        ended_ = kept < blockBytes_;
        if (ended_) {
            continue;
        }
        const std::size_t cut = TextInput::LastWholeLineEnd(
            std::string_view(block.data() + start, block.size() - start));
        if (cut > 0) {
            carry_.assign(block.begin() + static_cast<std::ptrdiff_t>(start + cut), block.end());
            block.resize(start + cut);
            return true;
        }
    }
}

}  // namespace quelbex
