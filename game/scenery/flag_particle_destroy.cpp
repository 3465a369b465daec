/*
 * Collects the particle effects of the direct children at start, then turns their looping off when
 * an object with the right tag enters; nothing here turns it on again.
 */
#include "game/scenery/flag_particle_destroy.h"

#include "engine/physics/Physics.h"

namespace game {

void flag_particle_destroy::Start() {
    const auto& children = transform().children();
    // A child without an effect leaves a null entry, which the trigger handler skips.
    particles_.assign(children.size(), nullptr);
    for (size_t i = 0; i < children.size(); ++i) particles_[i] = children[i]->gameObject().GetComponent<rc::ParticleSystem>();
}

void flag_particle_destroy::OnTriggerEnter(rc::Collider& other) {
    if (!other.gameObject().CompareTag(tag_)) return;
    for (auto& p : particles_)
        if (p && p->loop) p->loop = false;
}

void flag_particle_destroy::Register(rc::TypeRegistry& types) {
    types.Add<flag_particle_destroy>("flag_particle_destroy").Field("tag_", &flag_particle_destroy::tag_);
}

} // namespace game
