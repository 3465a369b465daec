#pragma once
#include "engine/anim/Anim.h"
#include "engine/core/Core.h"

namespace game {

// The sparks of one contact, on the "Spark" template beside its ParticleSystem: a graze throws
// none, a hard knock a shower. The count grows linearly with the impact speed (along the
// contact normal) from minCount at minImpactSpeed to maxCount at fullImpactSpeed and stays
// there; the sparks fly out faster the harder the knock.
class SparkBurst : public rc::Behaviour {
public:
    float minImpactSpeed = 2;    // = 2    m/s; slower contacts throw no sparks
    float fullImpactSpeed = 10;  // = 10   m/s at which maxCount sparks fly
    int minCount = 6;            // = 6    sparks at minImpactSpeed
    int maxCount = 30;           // = 30   sparks at fullImpactSpeed and above
    float minFlySpeed = 3;       // = 3    m/s of a spark at minImpactSpeed
    float maxFlySpeed = 7;       // = 7    m/s at fullImpactSpeed

    // Sparks for a contact at this speed (m/s along the normal; the sign does not matter).
    int CountFor(float impactSpeed) const;
    // Emits them on the object's ParticleSystem; returns how many flew.
    int Fire(float impactSpeed);

    static void Register(rc::TypeRegistry& types);

private:
    float Strength(float impactSpeed) const;  // 0 at minImpactSpeed .. 1 at fullImpactSpeed
};

} // namespace game
