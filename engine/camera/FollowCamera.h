#pragma once
#include "engine/camera/CameraRig.h"

namespace rc {

class OrbitalFollow;

// A virtual camera that follows a target. Its body is the OrbitalFollow on the same object (the
// game writes that component's followOffset and heading input); without one (or with it
// disabled) the rig stays where it is put and only aims.
class FollowCamera : public CameraRig {
public:
    OrbitalFollow* orbitalFollow() const;
    void UpdateRig(float deltaTime, const Input* input) override;

protected:
    void OnEnable() override;
};

} // namespace rc
