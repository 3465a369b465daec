#include "engine/core/RoutineScheduler.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/platform/Log.h"

namespace rc {

namespace {
// Game time adds up 1/60 s steps in floating point; a wait of exactly 1 s must not slip a frame.
constexpr double kTimeSlack = 1e-6;
constexpr size_t kKeptEntries = 256;
} // namespace

RoutineScheduler::~RoutineScheduler() {
    for (auto& e : entries_)
        if (e->handle) e->handle.destroy();
}

RoutineScheduler::Entry* RoutineScheduler::Add(const void* owner, Routine::Handle h, uint64_t parent) {
    std::unique_ptr<Entry> e;
    if (!spare_.empty()) {
        e = std::move(spare_.back());
        spare_.pop_back();
        *e = Entry{};
    } else {
        e = std::make_unique<Entry>();
    }
    e->id = nextId_++;
    e->parent = parent;
    e->owner = owner;
    e->handle = h;
    entries_.push_back(std::move(e));
    return entries_.back().get();
}

uint64_t RoutineScheduler::Start(const void* owner, Routine routine, const Now& now) {
    Routine::Handle h = routine.Release();
    if (!h) return 0;
    Entry* e = Add(owner, h, 0);
    uint64_t id = e->id;
    ++depth_;
    Step(*e, now);
    --depth_;
    bool finished = e->finished;
    Sweep();
    return finished ? 0 : id;
}

void RoutineScheduler::Step(Entry& e, const Now& now) {
    e.running = true;
    e.handle.resume();
    e.running = false;
    auto& promise = e.handle.promise();
    if (e.handle.done()) {
        if (promise.error) {
            try {
                std::rethrow_exception(promise.error);
            } catch (const std::exception& ex) {
                log_.Error(std::string("routine stopped by an exception: ") + ex.what());
            } catch (...) {
                log_.Error("routine stopped by an exception");
            }
        }
        e.finished = true;
        return;
    }
    if (e.cancelled) {
        e.finished = true;
        return;
    }
    RoutineWait& w = promise.wait;
    w.frame = now.frame;
    if (w.kind == RoutineWait::Kind::Seconds) w.until = now.gameTime + w.amount;
    if (w.kind == RoutineWait::Kind::RealSeconds) w.until = now.realTime + w.amount;
    if (w.kind == RoutineWait::Kind::Child) {
        auto childHandle = Routine::Handle::from_address(w.newChild.address());
        w.newChild = {};
        const void* owner = e.owner;
        uint64_t parentId = e.id;
        // Adding may grow entries_; only the new entry's pointer is used afterwards.
        Entry* child = Add(owner, childHandle, parentId);
        promise.wait.child = child->id;
        Step(*child, now);
    }
}

bool RoutineScheduler::Ready(const Entry& e, const Now& now, bool endOfFrame) const {
    const RoutineWait& w = e.handle.promise().wait;
    using K = RoutineWait::Kind;
    if (endOfFrame) return w.kind == K::EndOfFrame && now.frame >= w.frame;
    if (now.frame <= w.frame) return false;
    switch (w.kind) {
        case K::None:
        case K::NextFrame: return true;
        case K::Seconds: return now.gameTime + kTimeSlack >= w.until;
        case K::RealSeconds: return now.realTime + kTimeSlack >= w.until;
        case K::While: return !w.condition || !w.condition();
        case K::Child: {
            const Entry* child = FindEntry(w.child);
            return !child || child->finished;
        }
        case K::EndOfFrame: return false;
    }
    return false;
}

void RoutineScheduler::Resume(const Now& now, bool endOfFrame) {
    ++depth_;
    // Index loop: routines started while resuming are appended and wait for their next check.
    size_t count = entries_.size();
    for (size_t i = 0; i < count && i < entries_.size(); ++i) {
        Entry& e = *entries_[i];
        if (e.finished || e.cancelled) continue;
        if (Ready(e, now, endOfFrame)) Step(*entries_[i], now);
    }
    --depth_;
    Sweep();
}

void RoutineScheduler::ResumeAfterUpdate(const Now& now) { Resume(now, false); }
void RoutineScheduler::ResumeEndOfFrame(const Now& now) { Resume(now, true); }

void RoutineScheduler::Cancel(Entry& e) {
    if (e.finished) return;
    e.cancelled = true;
    if (!e.running) e.finished = true;
    for (auto& other : entries_)
        if (other->parent == e.id && !other->finished) Cancel(*other);
}

void RoutineScheduler::Stop(uint64_t id) {
    if (Entry* e = FindEntry(id)) Cancel(*e);
    Sweep();
}

void RoutineScheduler::StopOwnedBy(const void* owner) {
    for (auto& e : entries_)
        if (e->owner == owner) Cancel(*e);
    Sweep();
}

void RoutineScheduler::StopAll() {
    for (auto& e : entries_) Cancel(*e);
    Sweep();
}

void RoutineScheduler::Sweep() {
    if (depth_ > 0) return;  // a pass is walking the entries; it sweeps when it ends
    // Frames are destroyed as a pass, so a destructor in a routine's body that stops another
    // routine only marks it; then the finished entries leave in order, kept for reuse. (A
    // stable_partition here took a heap buffer whenever a routine had finished.)
    ++depth_;
    for (auto& e : entries_)
        if (e->finished && e->handle) std::exchange(e->handle, {}).destroy();
    --depth_;
    // One that finished while the frames were being destroyed still has its frame: next sweep.
    size_t kept = 0;
    for (size_t i = 0; i < entries_.size(); ++i)
        if (!entries_[i]->finished || entries_[i]->handle) {
            if (kept != i) std::swap(entries_[kept], entries_[i]);
            ++kept;
        }
    for (size_t i = kept; i < entries_.size(); ++i)
        if (spare_.size() < kKeptEntries) spare_.push_back(std::move(entries_[i]));
    entries_.resize(kept);
}

bool RoutineScheduler::IsRunning(uint64_t id) const {
    const Entry* e = FindEntry(id);
    return e && !e->finished;
}

size_t RoutineScheduler::Count() const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->finished; }));
}

RoutineScheduler::Entry* RoutineScheduler::FindEntry(uint64_t id) const {
    for (auto& e : entries_)
        if (e->id == id) return e.get();
    return nullptr;
}

} // namespace rc
