#pragma once
#include <cstdint>

namespace rc::support {

// Counts heap allocations made by this program: every operator new, and under the address
// sanitizer every malloc as well (through its allocator hook). Used by benchmarks and tests
// to hold frames to zero allocations.
class AllocationCounter {
public:
    // Allocations so far, on every thread.
    static uint64_t Total();
    // Allocations so far on the calling thread.
    static uint64_t OnThisThread();
    // While tracing, each counted allocation on this thread prints its call stack (sanitizer
    // builds) up to the given number of stacks; for finding the source of a stray allocation.
    static void Trace(int stacks);
    // True when the counting hook is linked and active.
    static bool Active();
};

// Counts the allocations of one stretch of code on the calling thread.
class AllocationScope {
public:
    AllocationScope() : start_(AllocationCounter::OnThisThread()), startAll_(AllocationCounter::Total()) {}
    uint64_t count() const { return AllocationCounter::OnThisThread() - start_; }
    uint64_t countAllThreads() const { return AllocationCounter::Total() - startAll_; }

private:
    uint64_t start_;
    uint64_t startAll_;
};

} // namespace rc::support
