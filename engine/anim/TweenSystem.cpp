/*
 * Runs tweens from start to completion, one step per frame. The public start calls fill in a Tween
 * and pass it to Start, and BeginFrame feeds the frame's times to Advance. Callbacks may start or
 * cancel tweens in the middle of a step, so new ones wait in added_ and ended ones are only marked
 * done. Advance sweeps and merges the lists after its walk, which keeps the tween being stepped in
 * place.
 */
#include "engine/anim/TweenSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

namespace rc {
namespace {
// Per-frame float deltas summed over a duration land a hair short of it (60 x 1/60 in float);
// a tween that close to its end is at its end.
constexpr double kEndSlack = 1e-6;
} // namespace

TweenId TweenSystem::Start(Tween t, const TweenOptions& options) {
    t.id = nextId_++;
    t.realTime = options.realTime;
    t.link = options.link;
    // Remembers that a link was given, so a link that has since become empty can be told from none
    // at all.
    t.hasLink = static_cast<bool>(options.link);
    // Negative durations become 0, and such a tween finishes on its first step without reaching
    // the division by duration.
    t.duration = std::max(0.f, t.duration);
    // Copied out because t is moved into the list before the return.
    TweenId id = t.id;
    (stepping_ ? added_ : running_).push_back(std::move(t));
    return id;
}

TweenId TweenSystem::StartTransform(Kind kind, Transform& target, Vec3 from, Vec3 to, float seconds, Ease ease,
                                    std::function<void()> onComplete, const TweenOptions& options) {
    Tween t;
    t.kind = kind;
    t.target = &target;
    t.hasTarget = true;
    t.from = from;
    t.to = to;
    t.duration = seconds;
    t.ease = ease;
    t.onComplete = std::move(onComplete);
    return Start(std::move(t), options);
}

TweenId TweenSystem::MoveTo(Transform& target, Vec3 worldTarget, float seconds, Ease ease,
                            std::function<void()> onComplete, TweenOptions options) {
    // The start value is read now, at the call, not at the first step. MoveLocal and ScaleTo do
    // the same.
    return StartTransform(Kind::Position, target, target.position(), worldTarget, seconds, ease, std::move(onComplete), options);
}

TweenId TweenSystem::MoveLocal(Transform& target, Vec3 localTarget, float seconds, Ease ease,
                               std::function<void()> onComplete, TweenOptions options) {
    return StartTransform(Kind::LocalPosition, target, target.localPosition(), localTarget, seconds, ease,
                          std::move(onComplete), options);
}

TweenId TweenSystem::ScaleTo(Transform& target, Vec3 localScale, float seconds, Ease ease,
                             std::function<void()> onComplete, TweenOptions options) {
    return StartTransform(Kind::Scale, target, target.localScale(), localScale, seconds, ease, std::move(onComplete), options);
}

TweenId TweenSystem::ValueTo(float from, float to, float seconds, Ease ease, std::function<void(float)> onUpdate,
                             std::function<void()> onComplete, TweenOptions options) {
    Tween t;
    t.kind = Kind::Value;
    // A plain number travels in x, so that Apply can use one interpolation for every kind.
    t.from = Vec3(from, 0, 0);
    t.to = Vec3(to, 0, 0);
    t.duration = seconds;
    t.ease = ease;
    t.onUpdate = std::move(onUpdate);
    t.onComplete = std::move(onComplete);
    return Start(std::move(t), options);
}

// Searches added_ too, so a tween started in a callback can be found and cancelled in the same
// step. Don't keep the pointer: adding or sweeping tweens can move them.
TweenSystem::Tween* TweenSystem::FindRunning(TweenId id) {
    for (auto* list : {&running_, &added_})
        for (Tween& t : *list)
            if (t.id == id && !t.done) return &t;
    return nullptr;
}

const TweenSystem::Tween* TweenSystem::FindRunning(TweenId id) const {
    return const_cast<TweenSystem*>(this)->FindRunning(id);
}

// The tween stays where it is, its onComplete is not called, and a second Cancel with the same id
// returns false.
bool TweenSystem::Cancel(TweenId id) {
    Tween* t = FindRunning(id);
    if (!t) return false;
    t->done = true;  // swept after the step: the list may be being walked right now
    return true;
}

int TweenSystem::CancelAll(Transform& target) {
    int n = 0;
    for (auto* list : {&running_, &added_})
        for (Tween& t : *list)
            if (!t.done && t.hasTarget && t.target == &target) {
                t.done = true;
                ++n;
            }
    return n;
}

bool TweenSystem::IsRunning(TweenId id) const { return FindRunning(id) != nullptr; }

bool TweenSystem::AnyRealTimeRunning() const {
    auto live = [](const Tween& t) { return !t.done && t.realTime; };
    return std::any_of(running_.begin(), running_.end(), live) || std::any_of(added_.begin(), added_.end(), live);
}

size_t TweenSystem::runningCount() const {
    auto live = [](const Tween& t) { return !t.done; };
    return std::count_if(running_.begin(), running_.end(), live) + std::count_if(added_.begin(), added_.end(), live);
}

void TweenSystem::Apply(Tween& t, float progress) {
    // Progress may leave 0..1 with the back and elastic eases: from 10 to 20, a progress of 1.1
    // gives 21.
    Vec3 v = t.from + (t.to - t.from) * progress;
    switch (t.kind) {
        case Kind::Position: t.target->SetPosition(v); break;
        case Kind::LocalPosition: t.target->SetLocalPosition(v); break;
        case Kind::Scale: t.target->SetLocalScale(v); break;
        case Kind::Value:
            if (t.onUpdate) t.onUpdate(v.x);
            break;
    }
}

bool TweenSystem::TargetGone(const Tween& t) { return (t.hasTarget && !t.target) || (t.hasLink && !t.link); }

TweenSystem::StepResult TweenSystem::Step(Tween& t, float seconds) {
    // Checked before anything is written, so a tween whose target or link is gone ends without an
    // update or onComplete.
    if (TargetGone(t)) return StepResult::Gone;
    t.elapsed += seconds;
    // The slack grows with durations above one second: 1e-6 for 1 second, 1e-4 for 100 seconds.
    if (t.elapsed + kEndSlack * std::max(1.f, t.duration) < t.duration) {
        Apply(t, Evaluate(t.ease, static_cast<float>(t.elapsed / t.duration)));
        return StepResult::Running;
    }
    // The end value itself, not a lerp at 1, which is not bit-exact for every value.
    t.from = t.to;
    // from now equals to, so the difference is zero and the result is the target value itself.
    Apply(t, 0);
    return StepResult::Finished;
}

void TweenSystem::Advance(float gameSeconds, float realSeconds) {
    stepping_ = true;
    // By index: a callback may cancel tweens (marks only) or add some (to added_).
    for (size_t i = 0; i < running_.size(); ++i) {
        // An earlier callback in this same walk may have cancelled it.
        if (running_[i].done) continue;
        StepResult r = Step(running_[i], running_[i].realTime ? realSeconds : gameSeconds);
        if (r == StepResult::Running || running_[i].done) continue;  // done: its onUpdate cancelled it
        // Marked before onComplete runs, so inside it IsRunning and Cancel already treat this
        // tween as ended.
        running_[i].done = true;
        // The last onUpdate may have destroyed the linked object.
        if (r == StepResult::Finished && !TargetGone(running_[i]) && running_[i].onComplete) {
            auto onComplete = std::move(running_[i].onComplete);
            onComplete();  // may push to added_, never to running_
        }
    }
    stepping_ = false;
    // Sweeping waits until the walk is over, since erasing earlier would shift the indices. Tweens
    // from added_ join afterwards and get their first step in the next Advance.
    std::erase_if(running_, [](const Tween& t) { return t.done; });
    for (Tween& t : added_)
        if (!t.done) running_.push_back(std::move(t));
    added_.clear();
}

void TweenSystem::BeginFrame(Engine& engine) {
    // Tweens with realTime set use the unscaled delta, so they keep moving when game time is
    // slowed or stopped.
    Advance(engine.time().deltaTime, engine.time().unscaledDeltaTime);
}

void InstallTweens(Engine& engine) { engine.AddService(std::make_unique<TweenSystem>()); }

} // namespace rc
