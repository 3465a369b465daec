#include "engine/camera/FollowCamera.h"

#include "engine/camera/OrbitalFollow.h"
#include "engine/core/GameObject.h"

namespace rc {

OrbitalFollow* FollowCamera::orbitalFollow() const { return gameObject().GetComponent<OrbitalFollow>(); }

void FollowCamera::OnEnable() {
    CameraRig::OnEnable();
    // Switched off and on again (a respawn puts the rig somewhere new): jump, do not travel.
    if (OrbitalFollow* body = orbitalFollow()) body->Cut();
}

void FollowCamera::UpdateRig(float deltaTime, const Input* input) {
    OrbitalFollow* body = orbitalFollow();
    if (body && body->isActiveAndEnabled() && follow) body->Place(*follow, deltaTime, input);
    Aim();
}

} // namespace rc
