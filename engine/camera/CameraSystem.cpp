#include "engine/camera/CameraSystem.h"

#include <algorithm>

#include "engine/camera/CameraBrain.h"
#include "engine/camera/CameraRig.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"

namespace rc {

void CameraSystem::Render(Engine& engine) { UpdateCameras(engine.time().deltaTime, engine.Service<Input>()); }

void CameraSystem::UpdateCameras(float deltaTime, const Input* input) {
    std::erase_if(rigs_, [](const Ref<CameraRig>& r) { return !r; });
    std::erase_if(brains_, [](const Ref<CameraBrain>& b) { return !b; });

    // The frame's list of rigs lives on in the system, so steady frames reuse its storage.
    std::vector<CameraRig*>& rigs = frameRigs_;
    rigs.clear();
    for (const auto& r : rigs_) {
        r->live_ = false;
        rigs.push_back(r.get());
    }
    for (CameraRig* r : rigs)
        if (r->isActiveAndEnabled()) r->UpdateRig(deltaTime, input);
    for (const auto& b : brains_)
        if (b->isActiveAndEnabled()) b->UpdateBrain(deltaTime, rigs);
    // A rig that came back has had its one chance to cut.
    for (CameraRig* r : rigs)
        if (r->isActiveAndEnabled()) r->liveWhenDisabled_ = false;
}

void CameraSystem::AddRig(CameraRig& rig) { rigs_.emplace_back(&rig); }

void CameraSystem::RemoveRig(CameraRig& rig) {
    std::erase_if(rigs_, [&](const Ref<CameraRig>& r) { return !r || r.get() == &rig; });
}

void CameraSystem::AddBrain(CameraBrain& brain) { brains_.emplace_back(&brain); }

void CameraSystem::RemoveBrain(CameraBrain& brain) {
    std::erase_if(brains_, [&](const Ref<CameraBrain>& b) { return !b || b.get() == &brain; });
}

} // namespace rc
