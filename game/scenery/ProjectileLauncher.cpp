#include "game/scenery/ProjectileLauncher.h"

#include <algorithm>

#include "engine/physics/Physics.h"
#include "game/scenery/Projectile.h"

namespace game {

void ProjectileLauncher::Start() {
    const rc::Prefab* shot = engine().resources().Load<rc::Prefab>(projectile).get();
    if (!shot) return;
    pool_.reserve(static_cast<size_t>(std::max(poolSize, 0)));
    // The shots belong to the course the cannon stands on: they hide with it while the game is
    // paused and go with it when it is taken down.
    rc::Transform* course = transform().parent();
    for (int i = 0; i < poolSize; ++i) {
        rc::GameObject* go = engine().Instantiate(shot, transform().position(), transform().rotation(), course);
        if (!go) return;
        auto* p = go->GetComponent<Projectile>();
        if (!p) p = go->AddComponent<Projectile>();
        p->MakePooled(*this);
        pool_.push_back(p);
        Park(*p);
    }
}

void ProjectileLauncher::Park(Projectile& shot) {
    // Each shot its own spot, so parked shots never touch one another.
    size_t index = 0;
    while (index < pool_.size() && pool_[index].get() != &shot) ++index;
    rc::Transform& t = shot.transform();
    t.SetPosition(transform().position() + rc::Vec3(0, kParkDepth - 10.f * static_cast<float>(index), 0));
    if (auto* body = shot.gameObject().GetComponent<rc::Rigidbody>()) {
        body->SetVelocity(rc::Vec3(0));
        body->SetAngularVelocity(rc::Vec3(0));
        body->SetUseGravity(false);
    }
}

void ProjectileLauncher::Fire() {
    if (pool_.empty()) return;
    // The oldest shot goes next, flying or not: a pool smaller than the shots in flight
    // shortens the last one's life rather than building another.
    Projectile* shot = pool_[next_ % pool_.size()].get();
    next_ = (next_ + 1) % pool_.size();
    if (!shot) return;
    rc::Transform& from = muzzle ? *muzzle : transform();
    shot->transform().SetPosition(from.position());
    shot->transform().SetRotation(from.rotation());
    shot->Launch();
    if (auto* body = shot->gameObject().GetComponent<rc::Rigidbody>()) {
        body->SetUseGravity(true);
        body->SetAngularVelocity(rc::Vec3(0));
        body->SetVelocity(from.forward() * speed);
    }
}

void ProjectileLauncher::Register(rc::TypeRegistry& types) {
    types.Add<ProjectileLauncher>("ProjectileLauncher")
        .Field("projectile", &ProjectileLauncher::projectile)
        .Field("muzzle", &ProjectileLauncher::muzzle)
        .Field("speed", &ProjectileLauncher::speed)
        .Field("poolSize", &ProjectileLauncher::poolSize, rc::FieldRange::Between(1, 64))
        .Op("Fire", &ProjectileLauncher::Fire)
        .Check([](ProjectileLauncher& l, rc::FieldSink& sink, const std::string& path) {
            std::string error;
            if (!sink.LoadResource(typeid(rc::Prefab), l.projectile, error)) sink.Fail(path + "/fields/projectile", error);
        });
}

} // namespace game
