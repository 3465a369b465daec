#pragma once
#include <cstdint>

namespace rc {

// The engine clock, read by behaviours. Game time is real time times timeScale.
struct Time {
    float deltaTime = 0;             // game seconds of this frame (the fixed step inside FixedUpdate)
    float unscaledDeltaTime = 0;     // real seconds of this frame
    float fixedDeltaTime = 0.02f;    // game seconds per physics step
    float timeScale = 1;             // 0 freezes game time, game-time waits and physics steps
    float maximumDeltaTime = 1.f / 3; // a long stall counts as at most this much game time
    double time = 0;                 // game seconds since start
    double unscaledTime = 0;         // real seconds since start, advanced per frame
    double fixedTime = 0;            // game time of the last physics step
    double realtimeSinceStartup = 0; // real seconds since start
    int64_t frameCount = 0;
    bool inFixedStep = false;
};

} // namespace rc
