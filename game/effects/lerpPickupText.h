#pragma once
#include "engine/core/Core.h"
#include "engine/ui/RectTransform.h"

namespace game {

// Makes a pickup label rise and then removes it: each time its object becomes active it waits
// 0.1 s, then lifts both edges of `rt` by the same rise each frame until the rise reaches 100
// units, and destroys the object.
class lerpPickupText : public rc::Behaviour {
public:
    static constexpr float kRise = 100;        // units the label rises before it goes
    static constexpr double kDelaySeconds = 0.1;

    rc::Ref<rc::RectTransform> rt;  // = none  the label's rectangle; must be set
    float speed = 200;              // = 200   rise, units per second (game time)

    void OnEnable() override;
    rc::Routine leprUpward();

    static void Register(rc::TypeRegistry& types);
};

} // namespace game
