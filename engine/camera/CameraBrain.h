#pragma once
#include <vector>

#include "engine/camera/CameraRig.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace rc {

// On the main camera's object: each frame, after the rigs are placed, it copies the pose of the
// live rig (the highest priority among the active rigs; on a tie the one enabled last) onto its
// own transform.
//
// When the live rig changes it eases (smoothstep) from where the camera was to the new rig over
// blendSeconds of game time, following the outgoing rig while that one stays active. It cuts
// instead when there was no live rig before, when blendSeconds is 0, or when the new live rig
// is one that was switched off while live and is now back (a respawn: off, move, on). With no
// active rig the camera stays where it is.
class CameraBrain : public Behaviour {
public:
    float blendSeconds = 0.5f;  // = 0.5   // game seconds of a blend; 0: cuts only

    CameraRig* liveRig() const { return live_.get(); }
    bool blending() const { return blending_; }

    // Called by the camera system once per frame (Render pass) with every registered rig.
    void UpdateBrain(float deltaTime, const std::vector<CameraRig*>& rigs);

protected:
    void OnAttached() override;
    void OnDetached() override;
    void OnEnable() override { hadLive_ = false; }

private:
    void StartChange(CameraRig& next, CameraRig* previous);

    Ref<CameraRig> live_;
    Ref<CameraRig> from_;  // the outgoing rig, while it stays active
    CameraPose fromPose_;
    float elapsed_ = 0;
    bool blending_ = false;
    bool hadLive_ = false;
};

} // namespace rc
