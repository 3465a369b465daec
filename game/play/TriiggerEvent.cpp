#include "game/play/TriiggerEvent.h"

namespace game {

void TriiggerEvent::OnEnable() {
    if (listening_) return;
    // Listeners set in the scene come first, as they were there before the zone added its own.
    for (const std::string& op : listeners) deathlly.push_back([this, op](rc::Collider&) { CallOperation(op); });
    deathlly.push_back([this](rc::Collider& c) { destroyObj(c); });
    listening_ = true;
}

void TriiggerEvent::OnDisable() {
    deathlly.clear();
    listening_ = false;
}

void TriiggerEvent::OnTriggerEnter(rc::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    rc::Ref<rc::Collider> ref = &other;
    auto handlers = deathlly;  // a listener may disable this zone
    for (auto& h : handlers)
        if (ref) h(*ref);
}

void TriiggerEvent::destroyObj(rc::Collider& other) { engine().Destroy(&other.gameObject()); }

void TriiggerEvent::deathtext() { engine().log().Info("Dead"); }

void TriiggerEvent::Register(rc::TypeRegistry& types) {
    types.Add<TriiggerEvent>("TriiggerEvent").OwnOperationsField("listeners", &TriiggerEvent::listeners).Op("deathtext", &TriiggerEvent::deathtext);
}

} // namespace game
