/*
 * Each update picks one winning rig, blends or cuts to it, and writes the resulting pose to the
 * object's own transform. StartChange records where a blend begins, and UpdateBrain then advances
 * it. Because the transform holds the last written pose, an interrupted blend can continue from
 * there without a jump.
 */
#include "engine/camera/CameraBrain.h"

#include <algorithm>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace rc {

void CameraBrain::OnAttached() {
    if (auto* system = engine().Service<CameraSystem>())
        system->AddBrain(*this);
    else
        engine().log().Error("camera: '" + gameObject().name + "' has a CameraBrain but the camera system is not installed");
}

void CameraBrain::OnDetached() {
    if (auto* system = engine().Service<CameraSystem>()) system->RemoveBrain(*this);
}

void CameraBrain::StartChange(CameraRig& next, CameraRig* previous) {
    bool wasBlending = blending_;
    // With no rig live before, there is no shot to blend from, so the first one cuts.
    bool cut = !hadLive_ || blendSeconds <= 0 || next.liveWhenDisabled_;
    live_ = &next;
    blending_ = !cut;
    elapsed_ = 0;
    from_.reset();
    if (cut) return;
    // Mid-blend, or when the outgoing rig is off or gone, the blend starts from the camera as it is.
    if (!wasBlending && previous && previous->isActiveAndEnabled()) {
        from_ = previous;
        fromPose_ = previous->pose();
    } else {
        fromPose_ = {transform().position(), transform().rotation()};
    }
}

void CameraBrain::UpdateBrain(float deltaTime, const std::vector<CameraRig*>& rigs) {
    CameraRig* best = nullptr;
    for (CameraRig* r : rigs) {
        if (!r->isActiveAndEnabled()) continue;
        // Highest priority wins; on a tie, the larger enabledStamp_ does.
        if (!best || r->priority > best->priority ||
            (r->priority == best->priority && r->enabledStamp_ > best->enabledStamp_))
            best = r;
    }
    // Clearing hadLive_ makes the next rig that appears cut in rather than blend.
    if (!best) {
        live_.reset();
        from_.reset();
        blending_ = false;
        hadLive_ = false;
        return;
    }
    if (best != live_.get() || !hadLive_) StartChange(*best, live_.get());
    hadLive_ = true;

    CameraPose pose = best->pose();
    if (blending_) {
        elapsed_ += std::max(0.f, deltaTime);
        float t = elapsed_ / blendSeconds;
        if (t > 1 - 1e-4f) t = 1;  // frame times summed in float can end a hair short
        CameraRig* outgoing = from_.get();
        if (outgoing && outgoing->isActiveAndEnabled()) {
            // The outgoing pose is read again on each update, so a moving rig keeps moving during
            // the blend. If it is disabled or gone, fromPose_ keeps the last pose read.
            fromPose_ = outgoing->pose();
            outgoing->live_ = t < 1;
        }
        // Smoothstep eases both ends: t = 0.25 gives a weight of about 0.16, and t = 0.5 gives
        // 0.5.
        float w = t * t * (3 - 2 * t);
        pose.position = glm::mix(fromPose_.position, pose.position, w);
        pose.rotation = glm::slerp(fromPose_.rotation, pose.rotation, w);
        if (t >= 1) {
            blending_ = false;
            from_.reset();
        }
    }
    best->live_ = true;
    // A rig whose farClip is zero or less leaves the lens's own value alone.
    if (best->farClip > 0)
        if (Camera* lens = gameObject().GetComponent<Camera>()) lens->farClip = best->farClip;
    transform().SetPosition(pose.position);
    transform().SetRotation(pose.rotation);
}

} // namespace rc
