#include "game/scenery/RotateOnSwipe.h"

#include "engine/input/Input.h"

namespace game {

// "Mouse X" while the pointer is held. A phone's finger only moves while it touches; a desktop
// mouse also moves when it merely hovers on its way to a button, which is no drag.
float RotateOnSwipe::SidewaysDrag() const {
    const auto* input = engine().Service<rc::Input>();
    if (!input || !input->GetMouseButton(0)) return 0;
    return input->GetAxis("Mouse X");
}

void RotateOnSwipe::Update() {
    const float dt = engine().time().deltaTime;
    rc::Transform& t = transform();
    if (AutoRot) t.Rotate(rc::Vec3(0, rotateSpeed * dt, 0));
    const float drag = SidewaysDrag();
    if (drag != 0) AutoRot = false;
    rot = t.eulerAngles();
    // A drag to the right (a positive axis) lowers the yaw, so the near side follows the finger.
    rot.y -= drag * dt * swipeSpeed;
    t.SetEulerAngles(rot);
}

void RotateOnSwipe::Register(rc::TypeRegistry& types) {
    types.Add<RotateOnSwipe>("RotateOnSwipe")
        .Field("swipeSpeed", &RotateOnSwipe::swipeSpeed)
        .Field("rotateSpeed", &RotateOnSwipe::rotateSpeed)
        .Field("AutoRot", &RotateOnSwipe::AutoRot);
}

} // namespace game
