#pragma once
#include <cstdint>

namespace rc::test {

// Heap allocations made on the calling thread so far. Under the address sanitizer every malloc
// is counted (operator new and Bullet's allocations included); in other builds every operator
// new. Used to hold steady frames to zero allocations.
uint64_t AllocationsOnThisThread();
// Whether every malloc is seen (sanitizer builds) or only operator new.
bool AllocationsCountMalloc();

} // namespace rc::test
