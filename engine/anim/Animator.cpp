/*
 * Runs a controller's state machine on one object. Each LateUpdate advances the clock of the
 * current state, writes its clip to the transforms, sends the events that were passed and then
 * takes at most one transition. Bind ties the parameter values, samplers and state to the assigned
 * controller and rebuilds them when another is assigned, so the methods that change them go
 * through it first. Clips and events can run other code that enters another state, swaps the
 * controller or destroys this animator; Advance compares the entry counter and the controller to
 * notice this and stop.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/ObjectPath.h"
#include "engine/anim/TimeMarks.h"
#include "engine/core/Engine.h"

namespace rc {

std::string Animator::Who() const { return "Animator on '" + ObjectPath(gameObject()) + "'"; }

// Compares the text without the object's path, so a call with the same wrong name in every frame
// logs once, even if the object is moved in between.
void Animator::ReportOnce(const std::string& what) const {
    if (std::find(reported_.begin(), reported_.end(), what) != reported_.end()) return;
    reported_.push_back(what);
    engine().log().Error(Who() + ": " + what);
}

bool Animator::Bind() {
    const AnimatorController* c = controller.get();
    if (c == bound_) return c != nullptr;
    bound_ = c;
    // The samplers point into the controller's clips and bound_ is a plain pointer, so this
    // reference keeps both usable after the controller field has changed.
    keep_ = controller;
    values_.clear();
    samplers_.clear();
    state_ = -1;
    if (!c) return false;
    // Both lists are filled in the controller's order: a parameter index is valid in values_ and a
    // state index in samplers_.
    for (const auto& p : c->parameters) values_.push_back(p.defaultFloat);
    for (const auto& s : c->states) samplers_.emplace_back(s.clip);
    // Comes after the lists are filled, because Enter already uses the sampler of the state.
    Enter(c->defaultState);
    return true;
}

void Animator::Enter(int state) {
    state_ = state;
    stateTime_ = 0;
    // Makes the next Advance include events at the very start of the state, which count as passed
    // only if the starting time is included.
    fresh_ = true;
    // Counts a restart of the same state too, which state_ alone would not show.
    ++entries_;
    // Writes the first pose at once, without waiting for the next LateUpdate. It stands last
    // because the clip's switches can run hooks that change this animator.
    samplers_[state].Apply(transform(), 0, engine().log(), [this] { return Who(); });
}

void Animator::OnEnable() {
    // Forgetting the controller makes Bind rebuild everything, so parameters return to their
    // defaults along with the state.
    if (enabledBefore_ && !keepStateOnDisable) bound_ = nullptr;  // start over
    enabledBefore_ = true;
    Bind();
}

float Animator::SampleTime() const {
    float d = bound_->states[state_].clip.duration;
    if (d <= 0) return 0;
    // For a 2 second clip at 5 seconds a looping state samples at 1, any other at the end, 2.
    if (bound_->states[state_].loop) return static_cast<float>(std::fmod(stateTime_, double(d)));
    return static_cast<float>(std::min(stateTime_, double(d)));
}

// Not wrapped: a looping 2 second clip at 5 seconds reads 2.5, so an exit time above 1 waits for
// later laps. A clip of length 0 reads 1, as if already finished.
float Animator::normalizedTime() const {
    if (!bound_ || bound_ != controller.get() || state_ < 0) return 0;
    float d = bound_->states[state_].clip.duration;
    return d > 0 ? static_cast<float>(stateTime_ / d) : 1.f;
}

std::string_view Animator::currentState() const {
    const AnimatorController* c = controller.get();
    if (!c) return {};
    // Until Bind has run for this controller, names the state that Bind will enter.
    if (c != bound_ || state_ < 0) return c->states[c->defaultState].name;
    return c->states[state_].name;
}

void Animator::LateUpdate() {
    if (!Bind()) return;
    const Time& time = engine().time();
    float dt = unscaledTime ? time.unscaledDeltaTime : time.deltaTime;
    Advance(dt * std::max(0.f, speed) * bound_->states[state_].speed);
    // An animator that an event handler has switched off takes no transition in this frame.
    if (bound_ && isActiveAndEnabled()) TryTransition();
}

void Animator::Advance(float dt) {
    auto hold = keep_;  // hooks run below may swap the controller; keep this one alive meanwhile
    const AnimatorController* c = bound_;
    const AnimatorState& s = c->states[state_];
    double from = stateTime_;
    // Grows past the duration even when looping; the event search and normalizedTime need the full
    // time to tell laps apart.
    stateTime_ += dt;
    bool includeFrom = fresh_;
    fresh_ = false;
    // Noted before the pose is written, since the clip's switches can already lead to another
    // state.
    uint64_t entry = entries_;
    samplers_[state_].Apply(transform(), SampleTime(), engine().log(), [this] { return Who(); });
    if (!alive() || entries_ != entry || bound_ != c) return;
    // Events go out after the pose is written, so a handler finds the objects as they are at the
    // new time.
    ForEachPassedMark(
        s.events.size(), [&](size_t i) { return double(s.events[i].time); }, from, stateTime_, s.clip.duration, s.loop, includeFrom,
        [&](size_t i) {
            gameObject().SendMessage(s.events[i].operation);
            // The handler may have changed the state, the controller or switched us off.
            return alive() && isActiveAndEnabled() && entries_ == entry && controller.get() == c;
        });
}

// All conditions must hold together; a transition with neither conditions nor an exit time holds
// at once.
bool Animator::Holds(const AnimatorTransition& t) const {
    if (t.hasExitTime && normalizedTime() < t.exitTime) return false;
    for (const AnimatorCondition& c : t.conditions) {
        float v = values_[c.parameter];
        bool ok = true;
        switch (c.kind) {
            case ConditionKind::Trigger: ok = v != 0; break;
            case ConditionKind::BoolEquals: ok = (v != 0) == (c.threshold != 0); break;
            case ConditionKind::FloatGreater:
            case ConditionKind::IntGreater: ok = v > c.threshold; break;
            case ConditionKind::FloatLess:
            case ConditionKind::IntLess: ok = v < c.threshold; break;
            case ConditionKind::IntEquals: ok = v == c.threshold; break;
        }
        if (!ok) return false;
    }
    return true;
}

void Animator::TryTransition() {
    if (controller.get() != bound_ || state_ < 0) return;
    // The order in the controller is the priority: the first transition that holds is taken.
    for (const AnimatorTransition& t : bound_->transitions) {
        if (t.from != AnimatorTransition::kAnyState && t.from != state_) continue;
        bool triggered = std::any_of(t.conditions.begin(), t.conditions.end(), [](const AnimatorCondition& c) { return c.kind == ConditionKind::Trigger; });
        // An any-state transition into the current state would restart it in each frame for as
        // long as, say, a bool stays true. A trigger is used up when taken, so with one the
        // restart is allowed.
        if (t.from == AnimatorTransition::kAnyState && t.to == state_ && !triggered) continue;
        if (!Holds(t)) continue;
        // Only the triggers of the transition taken are used up; others stay set. This precedes
        // Enter, whose hooks may set a trigger again or rebuild values_.
        for (const AnimatorCondition& c : t.conditions)
            if (c.kind == ConditionKind::Trigger) values_[c.parameter] = 0;
        Enter(t.to);
        return;
    }
}

void Animator::Play(std::string_view state) {
    if (!Bind()) return ReportOnce("no controller to play '" + std::string(state) + "'");
    int i = bound_->FindState(state);
    if (i < 0) return ReportOnce("no state '" + std::string(state) + "' in " + bound_->name);
    // Naming the current state restarts it from 0.
    Enter(i);
}

int Animator::Parameter(std::string_view name, AnimatorParameterType type) const {
    const AnimatorController* c = controller.get();
    if (!c) {
        ReportOnce("no controller for parameter '" + std::string(name) + "'");
        return -1;
    }
    int i = c->FindParameter(name);
    if (i < 0) {
        ReportOnce("no parameter '" + std::string(name) + "' in " + c->name);
        return -1;
    }
    // Types must match exactly: GetFloat on an int parameter reports an error and reads 0.
    if (c->parameters[i].type != type) {
        ReportOnce("parameter '" + std::string(name) + "' is a " + ParameterTypeName(c->parameters[i].type) + ", not a " + ParameterTypeName(type));
        return -1;
    }
    return i;
}

float Animator::Read(std::string_view name, AnimatorParameterType type) const {
    int i = Parameter(name, type);
    if (i < 0) return 0;
    const AnimatorController* c = controller.get();
    // values_ belongs to the bound controller. If another has been assigned since, the index does
    // not fit that list, so the default is read.
    return c == bound_ ? values_[i] : c->parameters[i].defaultFloat;
}

void Animator::Write(std::string_view name, AnimatorParameterType type, float value) {
    int i = Parameter(name, type);
    // Binds before storing, because Bind resets all values and would wipe one stored earlier.
    if (i < 0 || !Bind()) return;
    values_[i] = value;
}

// Setting a trigger again before it is used has no further effect; it is a flag, not a count.
void Animator::SetTrigger(std::string_view name) { Write(name, AnimatorParameterType::Trigger, 1); }
void Animator::ResetTrigger(std::string_view name) { Write(name, AnimatorParameterType::Trigger, 0); }
void Animator::SetBool(std::string_view name, bool value) { Write(name, AnimatorParameterType::Bool, value ? 1.f : 0.f); }
bool Animator::GetBool(std::string_view name) const { return Read(name, AnimatorParameterType::Bool) != 0; }
void Animator::SetFloat(std::string_view name, float value) { Write(name, AnimatorParameterType::Float, value); }
float Animator::GetFloat(std::string_view name) const { return Read(name, AnimatorParameterType::Float); }
// Passes through a float, which holds whole numbers exactly up to 16777216; larger ones may be
// rounded.
void Animator::SetInteger(std::string_view name, int value) { Write(name, AnimatorParameterType::Int, static_cast<float>(value)); }
int Animator::GetInteger(std::string_view name) const { return static_cast<int>(Read(name, AnimatorParameterType::Int)); }

} // namespace rc
