#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/physics/Physics.h"

namespace game {

// Follows its target and pulls every coin it touches onto itself with the coin hop.
class Magnet : public rc::Behaviour {
public:
    static inline rc::Ref<Magnet> main;
    rc::Ref<rc::Transform> target;

    void OnEnable() override { main = this; }
    void OnDestroy() override {
        if (main.get() == this) main = nullptr;
    }
    void Update() override;
    void OnTriggerEnter(rc::Collider& other) override;

    static void Register(rc::TypeRegistry& types);
};

} // namespace game
