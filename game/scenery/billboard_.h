#pragma once
#include "engine/camera/Camera.h"
#include "engine/core/Core.h"

namespace game {

// Keeps facing the main camera; with rotateY_only only its heading turns, so it stays upright.
class billboard_ : public rc::Behaviour {
public:
    bool rotateY_only = false;  // = false  turn about the vertical only
    rc::Ref<rc::Camera> cam_;   // the main camera, taken at start

    void Start() override { cam_ = rc::Camera::main(engine()); }
    void Update() override;
    static void Register(rc::TypeRegistry& types);
};

} // namespace game
