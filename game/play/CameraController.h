#pragma once
#include "engine/camera/Cameras.h"
#include "engine/core/Core.h"
#include "engine/physics/Physics.h"

namespace game {

// Tilts a free-look rig with the slope: climbing eases toward the low orbit, dropping toward
// the high one, the flat toward the middle.
class CameraController : public rc::Behaviour {
public:
    rc::Ref<rc::FreeLookCamera> cmCam;  // = none  the rig whose vertical axis is driven
    rc::Ref<rc::Rigidbody> rb;          // = none  the ball
    float slopeSensitivity = 0.05f;     // = 0.05  axis per unit of vertical speed
    float camValue = 0.5f;              // the axis value applied last

    void OnEnable() override;
    void LateUpdate() override;

    static void Register(rc::TypeRegistry& types);
};

} // namespace game
