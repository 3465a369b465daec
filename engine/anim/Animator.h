#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Behaviour.h"

namespace rc {

// Plays an AnimatorController's states on its object: named parameters drive transitions, the
// current state's clip poses the object and its children, and animation events send their
// operation to the object's behaviours (SendMessage) each time the state's time passes them.
//
// It advances in LateUpdate, so a parameter set in any Update takes effect in the same frame.
// Per frame: the state's time moves on by deltaTime x speed x the state's speed, the clip's pose
// is written, the events passed fire in time order, then at most one transition is taken: the
// any-state ones and the current state's, in file order. Transitions are immediate (no blend).
// A trigger stays set until a transition uses it or it is reset. An any-state transition into
// the state already playing is taken only by a trigger, so it cannot restart the state every
// frame. Unknown parameter or state names do nothing and log one error line each.
class Animator : public Behaviour {
public:
    std::shared_ptr<const AnimatorController> controller;  // = none   the states and parameters
    float speed = 1;                  // = 1      playback rate; below 0 counts as 0
    bool unscaledTime = false;        // = false  advance by real time, so it runs while the game is paused
    bool keepStateOnDisable = false;  // = false  false: enabling again restarts at the default state with default parameters

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;

    // Jumps to a state and plays it from its start.
    void Play(std::string_view state);
    std::string_view currentState() const;
    // Time in the state over its clip's length: 1 at the first end, 2 after a second loop. A
    // state whose clip has no length reads 1.
    float normalizedTime() const;
    float stateTime() const { return static_cast<float>(stateTime_); }

    void OnEnable() override;
    void LateUpdate() override;

private:
    bool Bind();
    void Enter(int state);
    void Advance(float dt);
    void TryTransition();
    bool Holds(const AnimatorTransition& t) const;
    float SampleTime() const;
    int Parameter(std::string_view name, AnimatorParameterType type) const;
    float Read(std::string_view name, AnimatorParameterType type) const;
    void Write(std::string_view name, AnimatorParameterType type, float value);
    void ReportOnce(const std::string& what) const;
    std::string Who() const;

    const AnimatorController* bound_ = nullptr;
    std::shared_ptr<const AnimatorController> keep_;  // what bound_ points into
    std::vector<float> values_;  // per parameter; bools and triggers are 0 or 1
    std::vector<ClipSampler> samplers_;
    int state_ = -1;
    double stateTime_ = 0;
    bool fresh_ = false;     // just entered: events at time 0 are still due
    uint64_t entries_ = 0;   // state entries so far: an event handler that changes state ends the pass
    bool enabledBefore_ = false;
    mutable std::vector<std::string> reported_;
};

} // namespace rc
