/*
 * Forwards a behaviour's switch, coroutines and timed calls to the engine, which keeps the running
 * routines and pending invokes under this behaviour as their owner. Starting, querying or
 * cancelling timed calls on a dead behaviour does nothing.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/Engine.h"

namespace rc {

// Sets only the behaviour's own switch; whether it runs also depends on its object being active,
// so the engine is asked to work that out again.
void Behaviour::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (alive()) engine().RefreshRunnable(*this);
}

RoutineId Behaviour::StartCoroutine(Routine routine) {
    // Like a disabled behaviour, a dead one starts nothing.
    if (!alive() || !runnable_) return 0;
    Engine& e = engine();
    return e.routines().Start(this, std::move(routine), e.routineNow());
}

void Behaviour::StopCoroutine(RoutineId id) {
    // StartCoroutine returns 0 when it starts nothing, so that id can be passed here without a
    // check.
    if (id) engine().routines().Stop(id);
}

void Behaviour::StopAllCoroutines() { engine().routines().StopOwnedBy(this); }

void Behaviour::Invoke(std::string_view operation, float delaySeconds) {
    if (alive()) engine().AddInvoke(*this, operation, delaySeconds, 0);
}

void Behaviour::InvokeRepeating(std::string_view operation, float delaySeconds, float repeatSeconds) {
    // A repeat time of 0 or less becomes 0, the value Invoke passes, so the request is then the
    // same as a single call.
    if (alive()) engine().AddInvoke(*this, operation, delaySeconds, repeatSeconds > 0 ? repeatSeconds : 0);
}

void Behaviour::CancelInvoke() {
    if (alive()) engine().CancelInvokes(*this, {});
}

void Behaviour::CancelInvoke(std::string_view operation) {
    if (alive()) engine().CancelInvokes(*this, operation);
}

bool Behaviour::IsInvoking(std::string_view operation) const {
    return alive() && engine().HasInvoke(*this, operation);
}

bool Behaviour::CallOperation(std::string_view operation) {
    if (!alive()) return false;
    const Operation* op = typeInfo() ? typeInfo()->FindOperation(operation) : nullptr;
    if (!op) {
        engine().UnknownOperation(operation, gameObject());
        return false;
    }
    (*op)(*this);
    return true;
}

} // namespace rc
