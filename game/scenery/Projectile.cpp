#include "game/scenery/Projectile.h"

namespace game {

void Projectile::Update() {
    if (timer > 0)
        timer -= engine().time().deltaTime;
    else
        engine().Destroy(&gameObject());
}

void Projectile::Register(rc::TypeRegistry& types) { types.Add<Projectile>("Projectile"); }

} // namespace game
