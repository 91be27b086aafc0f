// memory.h -- the large blocks of memory the program's pictures are held in. A contract of our
// own beside files.h, with a side for each system (platform/posix/memory.cpp here), in the
// same library (relievo_platform_system).
#pragma once

#include <cstddef>

namespace memory {

// A block of size bytes (at least 1), uninitialised; null when it cannot be had. A block of many
// megabytes is placed and offered to the system so that it can be backed by huge pages: filling
// it then takes a few dozen page faults instead of thousands, which is most of the time reading
// a large file costs. Released with FreeBlock, and only with it (not free()).
void* AllocateBlock(size_t size);
// Releases a block AllocateBlock gave; nothing for null.
void FreeBlock(void* block);

}  // namespace memory
