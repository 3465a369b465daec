#pragma once
#include "engine/core/Core.h"
#include "engine/ui/RectTransform.h"

namespace game {

// Pins a UI label to the place in the world where its canvas object stands (a pickup's effect
// is created at the pickup), so it shows over that spot as the camera moves: each frame the
// label's anchors span a box of `size` around the point's screen position. Edge offsets set
// by others (a rise) stay on top of that. Behind the camera the box goes off screen.
class WorldPointLabel : public rc::Behaviour {
public:
    rc::Ref<rc::RectTransform> rt;  // = none     the label's rectangle
    rc::Vec2 size{320, 120};        // = 320x120  the box, reference pixels
    rc::Vec3 lift{0, 1, 0};         // = 0,1,0    world units from the point to the box's centre

    void Start() override;
    void LateUpdate() override;
    void Pin();

    static void Register(rc::TypeRegistry& types);
};

} // namespace game
