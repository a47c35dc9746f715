#pragma once
// While one lives on this thread, taking a pooled block for a value also asks for the first
// lines of the block the next take of its class will give. A reader of a large message turns
// it on: its values fill recycled blocks one after another, and their cache misses then
// overlap the work before them. Small messages read without it (it would cost them more
// than it hides).

#include <cstddef>

namespace engine::detail {

class BlockAhead {
public:
    BlockAhead() noexcept;
    ~BlockAhead();
    BlockAhead(const BlockAhead&) = delete;
    BlockAhead& operator=(const BlockAhead&) = delete;

private:
    bool was_;
};

// What this thread's pool of free blocks holds, and what was asked of it since the thread
// began (bytes; missed: asked when no block of the class was free).
struct BlockStats {
    size_t held = 0;
    size_t asked = 0;
    size_t missed = 0;
};
BlockStats block_stats() noexcept;

}  // namespace engine::detail
