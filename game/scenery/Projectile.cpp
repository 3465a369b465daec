/*
 * Counts down a shot's life, then hands it back to its launcher's pool or, without a launcher,
 * destroys it.
 */
#include "game/scenery/Projectile.h"

#include "game/scenery/ProjectileLauncher.h"

namespace game {

// Parked from the outset, so Update does nothing until Launch.
void Projectile::MakePooled(ProjectileLauncher& owner) {
    pool_ = &owner;
    parked_ = true;
}

void Projectile::Update() {
    if (parked_) return;
    if (timer > 0) {
        timer -= engine().time().deltaTime;
        return;
    }
    if (ProjectileLauncher* launcher = pool_.get()) {
        parked_ = true;
        launcher->Park(*this);
    } else {
        engine().Destroy(&gameObject());
    }
}

void Projectile::Register(rc::TypeRegistry& types) { types.Add<Projectile>("Projectile"); }

} // namespace game
