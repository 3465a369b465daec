#pragma once
#include "engine/anim/AnimationCurve.h"
#include "engine/core/Core.h"

namespace game {

// A UI coin that bursts to a random point near where it is, pauses, then glides to a target
// and goes. Started by CoinsSpawner.
class NewCoinAnim : public rc::Behaviour {
public:
    static constexpr float kSpread = 40;         // units either way on x and y
    static constexpr float kBurstSeconds = 0.1f;
    static constexpr float kPauseSeconds = 0.1f;

    // Runs CoinAnim on this coin; the random burst point is drawn at once.
    void StartAnimation(float animTime, rc::Vec3 initialPos, rc::Vec3 finalPos, const rc::AnimationCurve& animationCurve);

    static void Register(rc::TypeRegistry& types);

private:
    rc::Routine CoinAnim(float animTime, rc::Vec3 initialPos, rc::Vec3 finalPos, rc::AnimationCurve animationCurve);
};

} // namespace game
