/*
 * Counts heap allocations per thread through one of two mechanisms picked at compile time. With
 * the address sanitizer, a malloc hook raises the counter; otherwise replaced operators new raise
 * it and pass the request on to the C heap. Both feed the same thread-local counter, which only
 * grows, so a caller measures a stretch of work by the difference between two readings on one
 * thread.
 */
#include "tests/support/CountingAllocator.h"

#include <cstddef>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define RC_TEST_SANITIZER_HOOK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// Nested in its own #if because a preprocessor without __has_feature could not parse the call.
#define RC_TEST_SANITIZER_HOOK 1
#endif
#endif

namespace {
// Constant-initialized, so an allocation early in a thread's life can already raise it.
thread_local uint64_t allocations = 0;
} // namespace

#if RC_TEST_SANITIZER_HOOK

// The sanitizer owns malloc and operator new; its allocator calls a hook for each allocation,
// and up to several hooks may be installed side by side.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*, size_t),
                                                         void (*onFree)(const volatile void*));
namespace {
void OnMalloc(const volatile void*, size_t) { ++allocations; }
void OnFree(const volatile void*) {}
// Runs during static initialization; allocations made before it go uncounted.
const int installed = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree);
} // namespace

namespace rc::test {
bool AllocationsCountMalloc() { return installed != 0; }
} // namespace rc::test

#else

// Replacement operator new: every C++ allocation of the test program passes through here.
namespace {
void* Allocate(std::size_t size) {
    ++allocations;
    // malloc(0) may return null, which would look like exhaustion here, so zero bytes become one.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* AllocateAligned(std::size_t size, std::align_val_t align) {
    ++allocations;
    auto a = static_cast<std::size_t>(align);
    // Rounds the size up to a multiple of the alignment, as aligned_alloc may require: 40 bytes at
    // 32 gives 71 / 32 * 32 = 64.
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
} // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        // An exception leaving a noexcept function would terminate the program, so failure becomes
        // null.
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
// free releases both malloc and aligned_alloc memory, so every delete form can share it.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace rc::test {
bool AllocationsCountMalloc() { return false; }
} // namespace rc::test

#endif

namespace rc::test {
uint64_t AllocationsOnThisThread() { return allocations; }
} // namespace rc::test
