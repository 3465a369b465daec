#pragma once
#include "engine/core/EngineSystem.h"

namespace rc {

class KeyValueStore;

// Drives the store's flush points from the frame loop: each frame's writes are committed at its
// end, and a durable flush happens when the app goes to the background and at quit.
class StoreSystem final : public EngineSystem {
public:
    explicit StoreSystem(KeyValueStore& store) : store_(store) {}
    void EndFrame(Engine&) override;
    void ApplicationPause(Engine&, bool paused) override;
    void ApplicationQuit(Engine&) override;

private:
    KeyValueStore& store_;
};

} // namespace rc
