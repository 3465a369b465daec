/*
 * Ties a rig to the camera system: attaching registers it, detaching removes it, and enabling
 * takes a fresh number from the system's rising counter, so the rig enabled later holds the larger
 * stamp.
 */
#include "engine/camera/CameraRig.h"

#include "engine/camera/CameraSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace rc {

CameraPose CameraRig::pose() const { return {transform().position(), transform().rotation()}; }

void CameraRig::OnAttached() {
    if (auto* system = engine().Service<CameraSystem>())
        system->AddRig(*this);
    else
        engine().log().Error("camera: '" + gameObject().name + "' has a camera rig but the camera system is not installed");
}

void CameraRig::OnDetached() {
    if (auto* system = engine().Service<CameraSystem>()) system->RemoveRig(*this);
}

void CameraRig::OnEnable() {
    if (auto* system = engine().Service<CameraSystem>()) enabledStamp_ = system->NextStamp();
}

void CameraRig::OnDisable() {
    // live_ still tells about the last camera pass here, because UpdateCameras clears it only when
    // the next pass begins.
    if (live_) liveWhenDisabled_ = true;
}

void CameraRig::Aim() {
    Transform* target = lookAt ? lookAt.get() : follow.get();
    if (target) transform().LookAt(target->position());
}

} // namespace rc
