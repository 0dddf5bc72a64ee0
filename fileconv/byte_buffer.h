// Bytes that a read or a writer is about to fill.
#pragma once

#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace quelbex {

// Leaves the elements that a vector grows by uninitialized instead of zeroing them; otherwise
// std::allocator.
template <class T>
struct UninitializedAllocator : std::allocator<T> {
    UninitializedAllocator() = default;
    template <class U>
    UninitializedAllocator(const UninitializedAllocator<U>&) noexcept {}

    template <class U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

// A block of a long conversion, its input or its result: the read or the writer fills what the
// buffer grows by at once, so zeroing it first would be a second pass over every byte.
using ByteBuffer = std::vector<char, UninitializedAllocator<char>>;

}  // namespace quelbex
