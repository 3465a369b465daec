#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/anim/TweenEase.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"

namespace rc {

class Engine;
class Transform;

// Names one running tween; 0 is none. Ids are never reused.
using TweenId = uint64_t;

struct TweenOptions {
    bool realTime = false;   // = false  // true: unscaled seconds, runs while timeScale is 0 (menus)
    Ref<GameObject> link;    // = none   // a value tween ends silently once this object is gone
};

// Moves, scales and value tweens, advanced once per frame in BeginFrame (before any Update,
// so a frame's behaviours all see the same tweened state).
//
// A tween starts from the value its target has when it is created. Its first step is the
// frame after it was created; after steps adding up to its duration it sits exactly on its
// target value and onComplete runs once. A zero duration completes at the next step. A tween
// whose transform (or linked object) is destroyed ends silently: no update and no completion.
// Cancel ends a tween where it is, without calling onComplete. Tweens made inside a callback
// take their first step in the next frame.
class TweenSystem : public EngineSystem {
public:
    TweenId MoveTo(Transform& target, Vec3 worldTarget, float seconds, Ease ease,
                   std::function<void()> onComplete = {}, TweenOptions options = {});
    TweenId MoveLocal(Transform& target, Vec3 localTarget, float seconds, Ease ease,
                      std::function<void()> onComplete = {}, TweenOptions options = {});
    TweenId ScaleTo(Transform& target, Vec3 localScale, float seconds, Ease ease,
                    std::function<void()> onComplete = {}, TweenOptions options = {});
    // onUpdate gets the eased value at every step, the last one being exactly `to`.
    TweenId ValueTo(float from, float to, float seconds, Ease ease, std::function<void(float)> onUpdate,
                    std::function<void()> onComplete = {}, TweenOptions options = {});

    bool Cancel(TweenId id);          // false: not running
    int CancelAll(Transform& target); // how many were running on it
    bool IsRunning(TweenId id) const;
    size_t runningCount() const;
    // A tween on real time is running: what moves while game time is stopped (a panel opening
    // over the pause), so a front end that idles then keeps drawing at full rate.
    bool AnyRealTimeRunning() const;

    // One step of every tween: game seconds for the scaled ones, real seconds for the others.
    void Advance(float gameSeconds, float realSeconds);

    void BeginFrame(Engine& engine) override;

private:
    enum class Kind { Position, LocalPosition, Scale, Value };
    struct Tween {
        TweenId id = 0;
        Kind kind = Kind::Value;
        Ref<Transform> target;
        bool hasTarget = false;   // a transform tween whose transform is gone ends
        Ref<GameObject> link;
        bool hasLink = false;
        Vec3 from{0}, to{0};
        float duration = 0;
        double elapsed = 0;
        Ease ease = Ease::Linear;
        bool realTime = false;
        bool done = false;
        std::function<void(float)> onUpdate;
        std::function<void()> onComplete;
    };

    TweenId Start(Tween t, const TweenOptions& options);
    TweenId StartTransform(Kind kind, Transform& target, Vec3 from, Vec3 to, float seconds, Ease ease,
                           std::function<void()> onComplete, const TweenOptions& options);
    enum class StepResult { Running, Finished, Gone };
    StepResult Step(Tween& t, float seconds);
    static bool TargetGone(const Tween& t);
    static void Apply(Tween& t, float progress);
    Tween* FindRunning(TweenId id);
    const Tween* FindRunning(TweenId id) const;

    std::vector<Tween> running_;
    std::vector<Tween> added_;  // made while stepping; they join after the step
    bool stepping_ = false;
    TweenId nextId_ = 1;
};

// Adds the TweenSystem service.
void InstallTweens(Engine& engine);

} // namespace rc
