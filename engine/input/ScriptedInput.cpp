/*
 * Plays a queue of finger actions into an Input, working on the front action once per Tick and
 * removing it when its frames are used up. down_ remembers where the script last put each finger,
 * so a drag can start from there without waiting for Input to poll the press.
 */
#include "engine/input/ScriptedInput.h"

#include <cmath>
#include <optional>
#include <string>

#include "engine/input/Input.h"
#include "engine/platform/Log.h"

namespace rc {

namespace {

constexpr float kGrid = 256;  // steps per pixel; keeps positions exact in float up to 65536 px

Vec2 OnGrid(Vec2 v) { return {std::round(v.x * kGrid) / kGrid, std::round(v.y * kGrid) / kGrid}; }

} // namespace

void ScriptedInput::Press(int id, Vec2 at) { actions_.push_back({Kind::Press, id, at}); }

void ScriptedInput::Release(int id) { actions_.push_back({Kind::Release, id}); }

void ScriptedInput::Drag(int id, Vec2 by, int frames) {
    // The count later divides the distance, so it must be at least 1.
    if (frames < 1) {
        if (log_) log_->Error("scripted input: drag over " + std::to_string(frames) + " frames, done in one");
        frames = 1;
    }
    actions_.push_back({Kind::Drag, id, by, frames});
}

void ScriptedInput::Drag(int id, Vec2 from, Vec2 by, int frames) {
    Press(id, from);
    Drag(id, by, frames);
}

void ScriptedInput::Wait(int frames) {
    if (frames > 0) actions_.push_back({Kind::Wait, 0, {0, 0}, frames});
}

int ScriptedInput::framesQueued() const {
    int n = 0;
    // Counts only the frames a running drag or wait has left.
    for (const Action& a : actions_) n += (a.kind == Kind::Drag || a.kind == Kind::Wait) ? a.frames - a.done : 1;
    return n;
}

void ScriptedInput::Tick() {
    if (actions_.empty()) return;
    Action& a = actions_.front();
    switch (a.kind) {
    case Kind::Press:
        input_.PointerDown(a.id, a.vector);
        down_[a.id] = a.vector;
        actions_.pop_front();
        return;
    case Kind::Release:
        input_.PointerUp(a.id);
        down_.erase(a.id);
        actions_.pop_front();
        return;
    case Kind::Wait:
        if (++a.done >= a.frames) actions_.pop_front();
        return;
    case Kind::Drag:
        StepDrag(a);
        if (a.done >= a.frames) actions_.pop_front();
        return;
    }
}

void ScriptedInput::StepDrag(Action& a) {
    if (!a.started) {
        a.started = true;
        auto mine = down_.find(a.id);
        // The script's own record wins; a finger put down by someone else is looked up in Input.
        std::optional<Vec2> at = mine != down_.end() ? std::optional<Vec2>(mine->second) : input_.PointerPosition(a.id);
        a.valid = at.has_value();
        if (a.valid) {
            a.start = *at;
            a.step = OnGrid(a.vector / float(a.frames));
        } else if (log_) {
            log_->Error("scripted input: drag of pointer " + std::to_string(a.id) + ", which is not down");
        }
    }
    ++a.done;
    if (!a.valid) return;  // the frames still pass, so the rest of the script keeps its timing
    // The last frame goes to the exact end. For 200 px over 30 frames the step is 1707/256 =
    // 6.66796875, and the last one is 6.62890625.
    Vec2 to = a.done == a.frames ? a.start + a.vector : a.start + a.step * float(a.done);
    input_.PointerMove(a.id, to);
    // The next drag of this finger starts here.
    down_[a.id] = to;
}

} // namespace rc
