#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Routine.h"

namespace rc {

class Log;

// Runs the routines of all behaviours. Routines are resumed only from here, never from inside
// another routine, so a routine that stops itself (or destroys its owner) is torn down safely
// once it has suspended.
class RoutineScheduler {
public:
    struct Now {
        double gameTime = 0;
        double realTime = 0;
        int64_t frame = 0;
    };

    explicit RoutineScheduler(Log& log) : log_(log) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine up to its first wait and returns its id (0 when it finished at once).
    uint64_t Start(const void* owner, Routine routine, const Now& now);
    void ResumeAfterUpdate(const Now& now);
    void ResumeEndOfFrame(const Now& now);
    void Stop(uint64_t id);
    void StopOwnedBy(const void* owner);
    void StopAll();
    bool IsRunning(uint64_t id) const;
    size_t Count() const;

private:
    struct Entry {
        uint64_t id = 0;
        uint64_t parent = 0;
        const void* owner = nullptr;
        Routine::Handle handle;
        bool cancelled = false;
        bool running = false;
        bool finished = false;
    };
    Entry* Add(const void* owner, Routine::Handle h, uint64_t parent);
    void Step(Entry& e, const Now& now);
    bool Ready(const Entry& e, const Now& now, bool endOfFrame) const;
    void Resume(const Now& now, bool endOfFrame);
    void Sweep();
    void Cancel(Entry& e);
    Entry* FindEntry(uint64_t id) const;

    Log& log_;
    std::vector<std::unique_ptr<Entry>> entries_;
    std::vector<std::unique_ptr<Entry>> spare_;  // finished entries kept for reuse
    uint64_t nextId_ = 1;
    int depth_ = 0;  // >0 while a pass walks the entries
};

} // namespace rc
