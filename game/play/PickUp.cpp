/*
 * Reacts once to a body with the right tag. Start collects the children's particle systems, and
 * the trigger handler spawns the effects, picks one ending from the flags and then recolours the
 * collected systems. A latch set at the end makes later entries do nothing.
 */
#include "game/play/PickUp.h"

namespace game {

void PickUp::Start() {
    particles_.clear();
    for (rc::Transform* child : transform().children())
        particles_.emplace_back(child->gameObject().GetComponent<rc::ParticleSystem>());
}

void PickUp::OnTriggerEnter(rc::Collider& other) {
    rc::Rigidbody* body = other.attachedRigidbody();
    // A collider that belongs to a body is judged by the body's tag, not its own.
    const rc::GameObject& who = body ? body->gameObject() : other.gameObject();
    if (already_simulated || who.tag != _tag_) return;
    if (PickupCheck) Pickup();
    // SlowDeath and onlyText together match no branch, so the loops keep running. With neither
    // set, DestroyObj decides whether the whole object goes.
    if (SlowDeath && !onlyText)
        SlowDeath_loopOff();
    else if (!SlowDeath && onlyText)
        destroyText();
    else if (!SlowDeath && !onlyText && DestroyObj) {
        engine().Destroy(&gameObject());
    }
    // The branch above may have destroyed this object, hence the check.
    if (changeColor && alive()) ChangeColor();
    already_simulated = true;
}

void PickUp::Pickup() {
    for (const auto& effect : pickupEffect)
        if (effect) engine().Instantiate(effect.get(), transform().position(), transform().rotation());
}

void PickUp::SlowDeath_loopOff() {
    // Children without a particle system leave empty entries, which are skipped.
    for (auto& p : particles_)
        if (p && p->loop && (!onlyText || IsText(*p))) p->loop = false;
}

void PickUp::destroyText() {
    for (auto& p : particles_)
        if (p && IsText(*p)) engine().Destroy(&p->gameObject());
}

void PickUp::ChangeColor() {
    for (auto& p : particles_) {
        if (!p) continue;
        p->startColor = color_;
        if (p->colorOverLifetime) p->lifetimeStartColor = p->lifetimeEndColor = color_;
    }
}

void PickUp::Register(rc::TypeRegistry& types) {
    types.Add<PickUp>("PickUp")
        .Field("_tag_", &PickUp::_tag_)
        .Field("DestroyObj", &PickUp::DestroyObj)
        .Field("changeColor", &PickUp::changeColor)
        .Field("color_", &PickUp::color_)
        .Field("SlowDeath", &PickUp::SlowDeath)
        .Field("onlyText", &PickUp::onlyText)
        .Field("PickupCheck", &PickUp::PickupCheck)
        .Field("pickupEffect", &PickUp::pickupEffect)
        .Op("Pickup", &PickUp::Pickup)
        .Op("SlowDeath_loopOff", &PickUp::SlowDeath_loopOff)
        .Op("destroyText", &PickUp::destroyText)
        .Op("ChangeColor", &PickUp::ChangeColor);
}

} // namespace game
