#pragma once
#include "app/DesktopInput.h"

namespace rc {
class Engine;
}

namespace app {

// The window's life as the engine sees it: going to the background (minimised, hidden, focus
// lost, the phone's app switch) loses focus and pauses once; coming back resumes once.
class DesktopLife {
public:
    DesktopLife() = default;
    // A measured run (a window given a number of frames: a benchmark, a soak) plays on without
    // focus: stopped by another window taking it, it would never end.
    explicit DesktopLife(bool measured) : measured_(measured) {}

    // True when the event changed the state.
    bool Apply(AppLife life, rc::Engine& engine);
    bool paused() const { return paused_; }

private:
    bool paused_ = false;
    bool measured_ = false;
};

} // namespace app
