#pragma once
#include "engine/core/Core.h"

namespace game {

// Puts its start marker where the cloud is when it starts, so a wrapping mover returns here.
class CloudsMovement : public rc::Behaviour {
public:
    rc::Ref<rc::Transform> startPosition;  // = none  the marker moved

    void Start() override {
        if (startPosition) startPosition->SetPosition(transform().position());
    }
    static void Register(rc::TypeRegistry& types) {
        types.Add<CloudsMovement>("CloudsMovement").Field("startPosition", &CloudsMovement::startPosition);
    }
};

} // namespace game
