#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/physics/Physics.h"

namespace game {

// A hazard zone: an object tagged "Player" that enters raises the event; by default the
// event destroys that object.
class TriiggerEvent : public rc::Behaviour {
public:
    static inline rc::Ref<TriiggerEvent> te;
    using ColliderEvent = std::vector<std::function<void(rc::Collider&)>>;
    ColliderEvent deathlly;
    std::vector<std::string> listeners;  // content: extra listeners by operation name ("deathtext")

    void Awake() override { te = this; }
    void OnDestroy() override {
        if (te.get() == this) te = nullptr;
    }
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(rc::Collider& other) override;
    void destroyObj(rc::Collider& other);
    void deathtext();

    static void Register(rc::TypeRegistry& types);

private:
    bool listening_ = false;
};

} // namespace game
