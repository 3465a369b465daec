#pragma once
#include "engine/core/Core.h"

namespace game {

class GM;

// Reads the keyboard axes each frame and publishes them on the hub: testEvent every frame,
// MovementEvent only when there is movement (so a released key sends nothing).
class InputManager : public rc::Behaviour {
public:
    rc::Ref<GM> gameManager;         // = none  the hub; none: GM::Main
    rc::Vec3 movement{0, 0, 0};      // ("Horizontal", 0, "Vertical") of this frame

    void Update() override;
    static void Register(rc::TypeRegistry& types);
};

} // namespace game
