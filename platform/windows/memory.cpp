// memory.cpp -- platform/memory.h on Windows: the C runtime's heap.
//
//  [x] blocks of any size from malloc, released by free
//  [ ] no large pages: Windows gives them only to a process holding the right to lock memory,
//      which a program started by a user does not
#include "platform/memory.h"

#include <cstdlib>

namespace memory {

void* AllocateBlock(size_t size) { return std::malloc(size > 0 ? size : 1); }

void FreeBlock(void* block) { std::free(block); }

}  // namespace memory
