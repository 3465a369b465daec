#pragma once
#include "engine/core/MathTypes.h"

namespace rc {
class Input;
class Physics;
} // namespace rc

namespace app {

// Keeps one finger on the screen and moves it a little every frame: up to roll forward,
// sideways to hold the middle of the track. When the finger nears the top it lifts and
// presses again lower down, as a thumb does. Plays the autoplay runs and the benchmarks' steered
// frames.
class Bot {
public:
    Bot(rc::Input& input, rc::Physics* physics) : input_(input), physics_(physics) {}

    void Steer(rc::Vec3 position, rc::Vec3 velocity);
    void Lift();

private:
    float ChooseLane(rc::Vec3 at) const;

    rc::Input& input_;
    rc::Physics* physics_;
    rc::Vec2 finger_{0, 0};
    bool down_ = false;
    float lane_ = 0;
};

} // namespace app
