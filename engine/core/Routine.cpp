/*
 * Supplies recycled memory for coroutine frames and records what a suspended routine waits for.
 * The await_suspend methods resume nothing: each fills in the wait of the routine's promise, and
 * control goes back to whoever resumed it. They replace the whole wait first, so that no deadline,
 * condition or child from an earlier one lingers.
 */
#include "engine/core/Routine.h"

#include <array>
#include <new>
#include <vector>

namespace rc {

namespace {

// Routine frames by size class of 64 bytes, up to 4 KiB (larger ones go to the heap). Blocks
// are kept for reuse on the thread that freed them; routines run on the main thread.
class RoutineFramePool {
public:
    static constexpr std::size_t kGrain = 64;
    static constexpr std::size_t kClasses = 64;
    static constexpr std::size_t kKeptPerClass = 256;

    ~RoutineFramePool() {
        closed() = true;
        for (auto& list : free_)
            for (void* p : list) ::operator delete(p);
    }
    // Set once the pool is gone at thread exit: frames freed later go straight to the heap.
    static bool& closed() {
        // Kept outside the pool as a plain bool: it has no destructor, so it can still be read
        // after the pool is destroyed.
        thread_local bool isClosed = false;
        return isClosed;
    }
    static RoutineFramePool& Instance() {
        thread_local RoutineFramePool pool;
        return pool;
    }

    void* Take(std::size_t size) {
        std::size_t c = Class(size);
        if (c < kClasses && !free_[c].empty()) {
            void* p = free_[c].back();
            free_[c].pop_back();
            return p;
        }
        // Allocates the full class size, so the block fits any later frame of that class: 100
        // bytes fall in class 1 and get 128.
        return ::operator new(c < kClasses ? (c + 1) * kGrain : size);
    }
    // The size must be the one given to Take, or the block would land in a class it may be too
    // small for.
    void Give(void* p, std::size_t size) {
        std::size_t c = Class(size);
        // Full classes send further blocks to the heap, which bounds what a burst of routines
        // leaves behind.
        if (c < kClasses && free_[c].size() < kKeptPerClass) {
            if (free_[c].capacity() == 0) free_[c].reserve(16);
            free_[c].push_back(p);
            return;
        }
        ::operator delete(p);
    }

private:
    // Subtracting 1 keeps exact multiples in the lower class: 64 gives 0, 65 gives 1, 4096 gives
    // 63, and 4097 gives 64, which is not pooled. Size 0 is handled apart because the subtraction
    // would wrap.
    static std::size_t Class(std::size_t size) { return size == 0 ? 0 : (size - 1) / kGrain; }
    std::array<std::vector<void*>, kClasses> free_;
};

} // namespace

void* Routine::promise_type::operator new(std::size_t size) { return RoutineFramePool::Instance().Take(size); }

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    // Tested before Instance(), which would otherwise return a pool already destroyed at thread
    // exit.
    if (RoutineFramePool::closed()) {
        ::operator delete(frame);
        return;
    }
    RoutineFramePool::Instance().Give(frame, size);
}

void Seconds::await_suspend(Routine::Handle h) const {
    h.promise().wait = RoutineWait{};
    h.promise().wait.kind = RoutineWait::Kind::Seconds;
    // Stores the requested length only; the deadline in until is not set here.
    h.promise().wait.amount = seconds;
}

void RealSeconds::await_suspend(Routine::Handle h) const {
    h.promise().wait = RoutineWait{};
    h.promise().wait.kind = RoutineWait::Kind::RealSeconds;
    h.promise().wait.amount = seconds;
}

void NextFrame::await_suspend(Routine::Handle h) const {
    h.promise().wait = RoutineWait{};
    h.promise().wait.kind = RoutineWait::Kind::NextFrame;
}

void EndOfFrame::await_suspend(Routine::Handle h) const {
    h.promise().wait = RoutineWait{};
    h.promise().wait.kind = RoutineWait::Kind::EndOfFrame;
}

void While::await_suspend(Routine::Handle h) {
    h.promise().wait = RoutineWait{};
    h.promise().wait.kind = RoutineWait::Kind::While;
    // Moving is fine because await_ready has already made its one call; a condition that was false
    // there never suspends.
    h.promise().wait.condition = std::move(condition);
}

void Routine::ChildAwaiter::await_suspend(Routine::Handle h) {
    h.promise().wait = RoutineWait{};
    h.promise().wait.kind = RoutineWait::Kind::Child;
    // Release empties the awaiter's Routine, so its destructor does not destroy the child's frame.
    // From here newChild is the only handle to it, and a plain coroutine handle frees nothing by
    // itself.
    h.promise().wait.newChild = child.Release();
}

} // namespace rc
