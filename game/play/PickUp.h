#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Anim.h"
#include "engine/core/Core.h"
#include "engine/physics/Physics.h"

namespace game {

// A pickup effect on a trigger (coin, gem, bonus): spawns its effects, calms, strips or
// recolours its child particle effects once. Coins are credited by the ball, not here.
class PickUp : public rc::Behaviour {
public:
    bool already_simulated = false;
    std::vector<rc::Ref<rc::ParticleSystem>> particles_;  // each child's system, filled at start
    std::string _tag_ = "myball";                         // tag of the bodies that set it off
    bool DestroyObj = true;
    bool changeColor = true;
    rc::Color color_{1, 1, 1, 1};
    bool SlowDeath = true;
    bool onlyText = false;
    bool PickupCheck = true;
    std::vector<std::shared_ptr<const rc::Prefab>> pickupEffect;

    void Start() override;
    void OnTriggerEnter(rc::Collider& other) override;
    void Pickup();
    void SlowDeath_loopOff();
    void destroyText();
    void ChangeColor();

    static void Register(rc::TypeRegistry& types);

private:
    static bool IsText(const rc::ParticleSystem& p) { return p.gameObject().name.find("text") != std::string::npos; }
};

} // namespace game
