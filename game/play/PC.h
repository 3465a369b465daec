#pragma once
#include "engine/core/Core.h"

namespace game {

// The prototype's player body: moves by the last movement the hub sent, in its own axes, and
// loses 10 health in each zone tagged "Lava" it enters.
class PC : public rc::Behaviour {
public:
    static constexpr std::string_view kLavaTag = "Lava";

    float speed = 5;              // = 5    world units per second at full input
    rc::Vec3 movement{0, 0, 0};   // the last movement received
    int32_t health = 100;         // = 100

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnTriggerEnter(rc::Collider& other) override;
    void GetMovement(rc::Vec3 m) { movement = m; }
    void Test();

    static void Register(rc::TypeRegistry& types);

private:
    rc::Ref<class GM> subscribed_;  // the hub this body listens to
};

} // namespace game
