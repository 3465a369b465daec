#include "game/scenery/ProjectileLauncher.h"

#include "engine/physics/Physics.h"

namespace game {

void ProjectileLauncher::Fire() {
    rc::Transform& from = muzzle ? *muzzle : transform();
    const rc::Prefab* shot = engine().resources().Load<rc::Prefab>(projectile).get();
    rc::GameObject* go = engine().Instantiate(shot, from.position(), from.rotation());
    if (!go) return;
    if (auto* body = go->GetComponent<rc::Rigidbody>()) body->SetVelocity(from.forward() * speed);
}

void ProjectileLauncher::Register(rc::TypeRegistry& types) {
    types.Add<ProjectileLauncher>("ProjectileLauncher")
        .Field("projectile", &ProjectileLauncher::projectile)
        .Field("muzzle", &ProjectileLauncher::muzzle)
        .Field("speed", &ProjectileLauncher::speed)
        .Op("Fire", &ProjectileLauncher::Fire)
        .Check([](ProjectileLauncher& l, rc::FieldSink& sink, const std::string& path) {
            std::string error;
            if (!sink.LoadResource(typeid(rc::Prefab), l.projectile, error)) sink.Fail(path + "/fields/projectile", error);
        });
}

} // namespace game
