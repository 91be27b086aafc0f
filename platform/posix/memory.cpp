// memory.cpp -- platform/memory.h on POSIX: malloc for small blocks; large ones aligned to 2 MiB
// and advised for transparent huge pages (madvise).
//
//  [x] huge pages for blocks of 8 MiB and more (where the kernel has them on "madvise")
//  [x] one release for both kinds: aligned_alloc's blocks are free()'s too
#include "platform/memory.h"

#include <sys/mman.h>

#include <cstdlib>

namespace memory {

void* AllocateBlock(size_t size) {
    const size_t MEMORY_HUGE_PAGE = size_t(2) << 20;
    if (size < 4 * MEMORY_HUGE_PAGE) return std::malloc(size);
    const size_t rounded = (size + MEMORY_HUGE_PAGE - 1) / MEMORY_HUGE_PAGE * MEMORY_HUGE_PAGE;
    void* block = std::aligned_alloc(MEMORY_HUGE_PAGE, rounded);
    if (block) madvise(block, rounded, MADV_HUGEPAGE);
    return block;
}

void FreeBlock(void* block) { std::free(block); }

}  // namespace memory
