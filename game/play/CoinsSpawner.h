#pragma once
#include <cstdint>
#include <memory>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Core.h"

namespace game {

// Spawns coin sprites that all fly together from one point to another (each template copy
// carries a NewCoinAnim).
class CoinsSpawner : public rc::Behaviour {
public:
    std::shared_ptr<const rc::Prefab> coinSingle;                          // = none  one coin sprite
    rc::Ref<rc::Transform> coinParent;                                     // = none  parent of the coins
    rc::AnimationCurve animationCurve = rc::AnimationCurve::Linear(0, 0, 1, 1);  // = linear  weight over normalised time
    float animTime = 1;                                                    // = 1     seconds of the glide

    // spawnPoint and endPoint in world space.
    void InstantiateCoins(int amount, rc::Vec3 spawnPoint, rc::Vec3 endPoint);

    static void Register(rc::TypeRegistry& types);
};

} // namespace game
