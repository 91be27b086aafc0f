// image_buffer.h -- a block of bytes that holds a picture, and owns it: released when its owner
// goes. The blocks come from platform/memory.h, so a large one is backed by huge pages.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/memory.h"

// Move-only; empty when made so, moved from, released, or when its block could not be had.
class ImageBuffer {
public:
    ImageBuffer() = default;
    // A block of bytes (at least 1), uninitialised; empty when it cannot be had.
    explicit ImageBuffer(size_t bytes)
        : block_(static_cast<uint8_t*>(memory::AllocateBlock(bytes))) {}

    uint8_t* Data() const { return block_.get(); }
    bool Empty() const { return !block_; }
    void Release() { block_.reset(); }

private:
    struct Free {
        void operator()(uint8_t* block) const { memory::FreeBlock(block); }
    };
    std::unique_ptr<uint8_t, Free> block_;
};
