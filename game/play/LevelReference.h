#pragma once
#include "engine/core/Core.h"

namespace game {

// On the root of every level template: where the level ends, for the win pull.
class LevelReference : public rc::Behaviour {
public:
    rc::Vec3 EndPos{0, 0, 0};         // = 0,0,0   world units; the win sequence pulls towards it
    rc::Ref<rc::Transform> PinBallPos; // = none    when set, its world position replaces EndPos at start

    void Start() override;
    static void Register(rc::TypeRegistry& types);
};

} // namespace game
