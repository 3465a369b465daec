#pragma once
#include <deque>
#include <map>

#include "engine/core/MathTypes.h"

namespace rc {

class Input;
class Log;

// Scripted fingers for headless runs and tests: a queue of timed actions fed into an Input, one
// frame's share per Tick. Call Tick once before each engine frame.
//
//   ScriptedInput script(input);
//   script.Drag(0, {540, 400}, {0, 200}, 30);  // down at (540, 400), then 200 px up over 30 frames
//   script.Release(0);
//
// Press, Release and each frame of a Wait take one frame; a Drag takes its frame count. A drag
// is split evenly in steps on a grid of 1/256 px, the rounding remainder going to the last
// frame: the fed positions (and the deltas Input reports) are exact in float, so the deltas of
// a drag from a whole-pixel start add up to exactly its distance.
class ScriptedInput {
public:
    explicit ScriptedInput(Input& input, Log* log = nullptr) : input_(input), log_(log) {}

    void Press(int id, Vec2 at);
    void Release(int id);
    // Moves a finger that is down by `by` pixels over `frames` frames (fewer than 1: one frame).
    // It starts where the finger is when the drag's first frame comes.
    void Drag(int id, Vec2 by, int frames);
    // Press at `from`, then the drag.
    void Drag(int id, Vec2 from, Vec2 by, int frames);
    void Wait(int frames);

    void Tick();
    bool idle() const { return actions_.empty(); }
    int framesQueued() const;  // frames until idle

private:
    enum class Kind { Press, Release, Drag, Wait };
    struct Action {
        Kind kind;
        int id = 0;
        Vec2 vector{0, 0};  // Press: where; Drag: by
        int frames = 1;
        // A drag in progress
        int done = 0;
        bool started = false;
        bool valid = false;
        Vec2 start{0, 0};
        Vec2 step{0, 0};
    };

    void StepDrag(Action& a);

    Input& input_;
    Log* log_;
    std::deque<Action> actions_;
    std::map<int, Vec2> down_;  // fingers this script put down, and where they are
};

} // namespace rc
