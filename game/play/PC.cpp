/*
 * Subscribes to the hub's movement event while enabled and moves the body each frame by the last
 * vector received until another replaces it. Entering lava lowers health and publishes the new
 * value through the hub.
 */
#include "game/play/PC.h"

#include "engine/physics/Physics.h"
#include "game/play/GM.h"

namespace game {

void PC::OnEnable() {
    // Remembered so that OnDisable unsubscribes from this same hub, even if GM::Main has changed
    // since.
    subscribed_ = GM::Main;
    if (subscribed_) subscribed_->MovementEvent.AddListener(this, [this](rc::Vec3 m) { GetMovement(m); });
}

void PC::OnDisable() {
    if (subscribed_) subscribed_->MovementEvent.RemoveListener(this);
    subscribed_ = nullptr;
}

void PC::Update() {
    if (glm::length(movement) > 0) transform().Translate(movement * engine().time().deltaTime * speed);
}

void PC::OnTriggerEnter(rc::Collider& other) {
    if (!other.gameObject().CompareTag(kLavaTag)) return;
    health -= 10;
    if (GM* hub = GM::Main.get()) hub->OnHealthChange.Invoke(health);
}

void PC::Test() { engine().log().Info("test !!!"); }

void PC::Register(rc::TypeRegistry& types) {
    types.Add<PC>("PC").Field("speed", &PC::speed).Field("health", &PC::health).Op("Test", &PC::Test);
}

} // namespace game
