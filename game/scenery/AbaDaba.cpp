#include "game/scenery/AbaDaba.h"

#include "game/play/NewTouchInputs.h"

namespace game {

namespace {

rc::SphereCollider* BallSphere(rc::Engine& engine) {
    auto* ball = engine.FindObjectOfType<NewTouchInputs>();
    if (!ball) return nullptr;
    rc::SphereCollider* solid = nullptr;
    for (auto* s : ball->gameObject().GetComponents<rc::SphereCollider>()) {
        if (s->isTrigger) continue;
        if (solid) return nullptr;  // more than one: which the ball rolls on is not clear
        solid = s;
    }
    return solid;
}

} // namespace

void AbaDaba::Start() {
    if (rb) {
        rb->SetMass(1);
        rb->drag = 0.1f;
        rb->angularDrag = 0.05f;
    }
    // The ball of a scene loaded earlier is gone by now (the reference reads none).
    if (!sphereCollider) sphereCollider = BallSphere(engine());
    auto* box = gameObject().GetComponent<rc::BoxCollider>();
    auto* physics = engine().Service<rc::Physics>();
    if (!sphereCollider || !box || !physics) {
        engine().log().Error("AbaDaba on '" + gameObject().name + "': needs a box collider of its own and a ball with one solid sphere collider");
        return;
    }
    physics->IgnoreCollision(*box, *sphereCollider);
}

void AbaDaba::OnTriggerEnter(rc::Collider& other) {
    if (!rb || !other.gameObject().CompareTag(playerTag)) return;
    auto* body = other.gameObject().GetComponent<rc::Rigidbody>();
    float s = body ? body->speed() : 0.f;
    // Not normalised: a hit further from the centre pushes harder.
    rc::Vec3 offset = transform().position() - other.transform().position();
    rb->AddForce(offset * s * explosionForce * forceMultiplier, rc::ForceMode::Impulse);
}

void AbaDaba::Register(rc::TypeRegistry& types) {
    types.Add<AbaDaba>("AbaDaba")
        .Field("rb", &AbaDaba::rb)
        .Field("explosionForce", &AbaDaba::explosionForce)
        .Field("forceMultiplier", &AbaDaba::forceMultiplier)
        .Field("playerTag", &AbaDaba::playerTag);
}

} // namespace game
