#pragma once

namespace rc {

class Engine;

// A subsystem driven by the frame loop (physics, input, audio, store, renderer).
// Every hook has a default that does nothing.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void BeginFrame(Engine&) {}             // input poll
    virtual void FixedStep(Engine&, float /*dt*/) {} // after every FixedUpdate of the step
    virtual void Render(Engine&) {}                  // after LateUpdate
    virtual void EndFrame(Engine&) {}                // after the deferred destroys
    virtual void ApplicationPause(Engine&, bool /*paused*/) {}
    virtual void ApplicationQuit(Engine&) {}
};

} // namespace rc
