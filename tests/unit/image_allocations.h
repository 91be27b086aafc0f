// image_allocations.h -- counts what the process allocates, for the reader's
// tests: the largest single request and the most held at once since the last
// Reset. malloc and its kin are wrapped here (or, under AddressSanitizer, whose
// allocator owns them, hooked), so what GLU and Mesa allocate is counted too.
// Include it in one source file of a test program only: it defines malloc.
//
// While refuseAbove is non-zero, a request of more bytes is refused (null), so that
// a reader that would allocate gigabytes fails at once instead of filling them.
// Under AddressSanitizer requests cannot be refused; they are only counted.
#pragma once

#include <malloc.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>

namespace image_allocations {

inline std::atomic<long long> held{0};
inline std::atomic<long long> peak{0};
inline std::atomic<size_t> largest{0};
inline std::atomic<size_t> refuseAbove{0};

inline void Reset() {
    peak = held.load();
    largest = 0;
}
// The most held at once since Reset, above what was held at Reset.
inline long long PeakAbove(long long before) { return peak.load() - before; }

inline void Add(size_t bytes) {
    const long long now = held += static_cast<long long>(bytes);
    long long seen = peak.load();
    while (now > seen && !peak.compare_exchange_weak(seen, now)) {
    }
}
inline void Remove(size_t bytes) { held -= static_cast<long long>(bytes); }
inline void NoteRequest(size_t size) {
    size_t seen = largest.load();
    while (size > seen && !largest.compare_exchange_weak(seen, size)) {
    }
}
inline bool Refused(size_t size) {
    const size_t limit = refuseAbove.load();
    return limit != 0 && size > limit;
}

}  // namespace image_allocations

#if defined(__SANITIZE_ADDRESS__)
#define IMAGE_ALLOCATIONS_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define IMAGE_ALLOCATIONS_ASAN 1
#endif
#endif

#ifdef IMAGE_ALLOCATIONS_ASAN
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*,
                                                                          size_t),
                                                         void (*onFree)(const volatile void*));
extern "C" size_t __sanitizer_get_allocated_size(const volatile void* block);
namespace image_allocations {
inline void OnMalloc(const volatile void*, size_t size) {
    NoteRequest(size);
    Add(size);
}
inline void OnFree(const volatile void* block) { Remove(__sanitizer_get_allocated_size(block)); }
inline const int hooksInstalled = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree);
}  // namespace image_allocations
#else
// glibc's own allocator under the wrappers below; a block counts its usable size.
extern "C" void* __libc_malloc(size_t size);
extern "C" void* __libc_calloc(size_t count, size_t size);
extern "C" void* __libc_realloc(void* block, size_t size);
extern "C" void* __libc_memalign(size_t alignment, size_t size);
extern "C" void __libc_free(void* block);

namespace image_allocations {
inline void* Counted(void* block) {
    if (block) Add(malloc_usable_size(block));
    return block;
}
}  // namespace image_allocations

extern "C" void* malloc(size_t size) {
    image_allocations::NoteRequest(size);
    if (image_allocations::Refused(size)) return nullptr;
    return image_allocations::Counted(__libc_malloc(size));
}
extern "C" void* calloc(size_t count, size_t size) {
    image_allocations::NoteRequest(count * size);
    if (image_allocations::Refused(count * size)) return nullptr;
    return image_allocations::Counted(__libc_calloc(count, size));
}
extern "C" void* realloc(void* block, size_t size) {
    image_allocations::NoteRequest(size);
    if (image_allocations::Refused(size)) return nullptr;
    const size_t old = block ? malloc_usable_size(block) : 0;
    void* moved = __libc_realloc(block, size);
    if (moved || size == 0) image_allocations::Remove(old);
    return image_allocations::Counted(moved);
}
extern "C" void* aligned_alloc(size_t alignment, size_t size) {
    image_allocations::NoteRequest(size);
    if (image_allocations::Refused(size)) return nullptr;
    return image_allocations::Counted(__libc_memalign(alignment, size));
}
extern "C" void* memalign(size_t alignment, size_t size) { return aligned_alloc(alignment, size); }
extern "C" int posix_memalign(void** block, size_t alignment, size_t size) {
    image_allocations::NoteRequest(size);
    if (image_allocations::Refused(size)) return ENOMEM;
    *block = image_allocations::Counted(__libc_memalign(alignment, size));
    return *block ? 0 : ENOMEM;
}
extern "C" void free(void* block) {
    if (block) image_allocations::Remove(malloc_usable_size(block));
    __libc_free(block);
}
#endif
