#pragma once
#include "engine/core/MathTypes.h"

namespace rc {

// What happened to a finger since the previous frame.
enum class TouchPhase {
    Began,       // went down since the previous frame; its delta is 0
    Moved,       // moved since the previous frame
    Stationary,  // down and did not move
    Ended,       // lifted since the previous frame; reported once, then gone
    Canceled,    // the system took it away (app to background); reported once, then gone
};

// One finger as seen in this frame. Pixels, origin at the bottom left, y up.
struct Touch {
    int fingerId = -1;
    Vec2 position{0, 0};       // where the finger is (for Ended: where it was lifted)
    Vec2 deltaPosition{0, 0};  // movement since the previous frame
    TouchPhase phase = TouchPhase::Canceled;
};

} // namespace rc
