#include "engine/core/Routine.h"

namespace rc {

void Seconds::await_suspend(Routine::Handle h) const {
    h.promise().wait = RoutineWait{};
    h.promise().wait.kind = RoutineWait::Kind::Seconds;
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
    h.promise().wait.condition = std::move(condition);
}

void Routine::ChildAwaiter::await_suspend(Routine::Handle h) {
    h.promise().wait = RoutineWait{};
    h.promise().wait.kind = RoutineWait::Kind::Child;
    h.promise().wait.newChild = child.Release();
}

} // namespace rc
