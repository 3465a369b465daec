#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Object.h"

namespace rc {

class CameraBrain;
class CameraRig;
class Input;

// Places the camera rigs and runs the brains, in the Render pass: after every LateUpdate of the
// frame (where the game writes follow offsets and axis values) and before anything is drawn,
// provided InstallCamera ran before the renderer was added (systems run in the order added).
// Rigs first, in the order they were attached, then the brains.
class CameraSystem final : public EngineSystem {
public:
    void Render(Engine& engine) override;
    // The same work without an engine frame: every active rig, then every active brain.
    void UpdateCameras(float deltaTime, const Input* input);

    void AddRig(CameraRig& rig);
    void RemoveRig(CameraRig& rig);
    void AddBrain(CameraBrain& brain);
    void RemoveBrain(CameraBrain& brain);
    uint64_t NextStamp() { return ++stamp_; }

private:
    std::vector<Ref<CameraRig>> rigs_;
    std::vector<Ref<CameraBrain>> brains_;
    std::vector<CameraRig*> frameRigs_;  // this frame's rigs, kept for its storage
    uint64_t stamp_ = 0;
};

} // namespace rc
