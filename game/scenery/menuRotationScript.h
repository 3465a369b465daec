#pragma once
#include "engine/core/Core.h"

namespace game {

// Scrolls a background band (the menu's clouds) to the left for ever: once it has moved one
// band width from where it started it is put back there. The band's width is the x size of
// the box collider on it, a measure kept out of the physics world (a disabled collider).
class menuRotationScript : public rc::Behaviour {
public:
    rc::Vec3 startpos{0};           // filled at start: the band's world position
    float repeatWidth = 0;          // filled at start: x size of the band's box collider, world units
    rc::Ref<rc::GameObject> Cloud;  // = none  the band that scrolls
    float Speed = 10;               // = 10    units per second

    void Start() override;
    void Update() override;

    static void Register(rc::TypeRegistry& types);

private:
    bool measured_ = false;  // the band and its width were found at start
};

} // namespace game
