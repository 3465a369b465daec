#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"

namespace rc {

class Input;
class Transform;

// Where a camera is and which way it looks, in world space.
struct CameraPose {
    Vec3 position{0, 0, 0};
    Quat rotation{1, 0, 0, 0};
};

// A virtual camera: an object whose pose a CameraBrain copies onto the real camera while this
// rig is the live one (the highest priority among the active rigs). FollowCamera and
// FreeLookCamera are the two kinds.
//
// Rigs are placed by the camera system in the Render pass, after every LateUpdate of the
// frame, so values that behaviours write in LateUpdate (a follow offset, an axis value) show
// in the same frame.
class CameraRig : public Behaviour {
public:
    int priority = 10;      // = 10     // the highest active one is live; ties go to the latest enabled
    Ref<Transform> follow;  // = none   // what the rig moves with
    Ref<Transform> lookAt;  // = none   // what it aims at; none: at follow
    float farClip = 0;      // = 0      // the lens's far clip in world units while live; 0 keeps the camera's own

    // A brain showed this rig in the last Render pass (during a blend, both ends are live).
    bool live() const { return live_; }
    CameraPose pose() const;

    // Called by the camera system once per frame while active and enabled: read axis inputs,
    // place and aim. deltaTime is the frame's game time (a paused game holds the rig still).
    virtual void UpdateRig(float deltaTime, const Input* input) = 0;

protected:
    void OnAttached() override;
    void OnDetached() override;
    void OnEnable() override;
    void OnDisable() override;
    // Turns toward lookAt, else follow; keeps the rotation when there is neither.
    void Aim();

private:
    friend class CameraBrain;
    friend class CameraSystem;
    bool live_ = false;
    bool liveWhenDisabled_ = false;  // switched off while live: coming back cuts, no blend
    uint64_t enabledStamp_ = 0;
};

} // namespace rc
