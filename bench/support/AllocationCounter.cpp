#include "bench/support/AllocationCounter.h"

#include <atomic>
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define RC_COUNT_WITH_SANITIZER_HOOK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RC_COUNT_WITH_SANITIZER_HOOK 1
#endif
#endif

namespace {

std::atomic<uint64_t> total{0};
thread_local uint64_t onThisThread = 0;
thread_local int traceLeft = 0;  // stacks still to print; only sanitizer builds print them

} // namespace

#if RC_COUNT_WITH_SANITIZER_HOOK

// The sanitizer owns malloc and operator new; its allocator calls a hook for each one, which
// counts the same allocations as the interposed malloc of an ordinary build.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*, size_t),
                                                         void (*onFree)(const volatile void*));
extern "C" void __sanitizer_print_stack_trace();

namespace {

void PrintStack() { __sanitizer_print_stack_trace(); }
void Count();
void OnMalloc(const volatile void*, size_t) { Count(); }
void OnFree(const volatile void*) {}

const bool installed = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree) != 0;

} // namespace

#else

#include <execinfo.h>
#include <unistd.h>

// Every allocation of the program and its libraries, operator new included (libstdc++'s calls
// malloc), passes through these and goes on to glibc's own functions.
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
}

namespace {
// Raw addresses: `addr2line -f -C -e PROGRAM` names them in a build with debug info.
void PrintStack() {
    void* frames[24];
    int n = backtrace(frames, 24);
    backtrace_symbols_fd(frames, n, 2);
    static const char kEnd[] = "----\n";
    (void)!write(2, kEnd, sizeof kEnd - 1);
}
void Count();
const bool installed = true;
} // namespace

extern "C" {
void* malloc(size_t size) noexcept {
    Count();
    return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) noexcept {
    Count();
    return __libc_calloc(count, size);
}
void* realloc(void* p, size_t size) noexcept {
    Count();
    return __libc_realloc(p, size);
}
void* aligned_alloc(size_t alignment, size_t size) noexcept {
    Count();
    return __libc_memalign(alignment, size);
}
void* memalign(size_t alignment, size_t size) noexcept {
    Count();
    return __libc_memalign(alignment, size);
}
}

#endif

namespace {

thread_local bool tracing = false;

void Count() {
    total.fetch_add(1, std::memory_order_relaxed);
    ++onThisThread;
    if (traceLeft > 0 && !tracing) {
        tracing = true;  // printing the stack may allocate
        --traceLeft;
        PrintStack();
        tracing = false;
    }
}

} // namespace

namespace rc::support {

uint64_t AllocationCounter::Total() { return total.load(std::memory_order_relaxed); }
uint64_t AllocationCounter::OnThisThread() { return onThisThread; }
void AllocationCounter::Trace(int stacks) {
#if !RC_COUNT_WITH_SANITIZER_HOOK
    // The first backtrace loads the unwinder, which allocates: do that before tracing starts.
    void* warm[1];
    if (stacks > 0) backtrace(warm, 1);
#endif
    traceLeft = stacks;
}
bool AllocationCounter::Active() { return installed; }

} // namespace rc::support
