#include "game/effects/NewCoinAnim.h"

#include <algorithm>

namespace game {

namespace {

// The curve's weight at u, kept between the two ends so an overshooting curve cannot throw
// the coin past them.
float Weight(const rc::AnimationCurve& curve, float u) { return std::clamp(curve.Evaluate(u), 0.f, 1.f); }

} // namespace

void NewCoinAnim::StartAnimation(float animTime, rc::Vec3 initialPos, rc::Vec3 finalPos, const rc::AnimationCurve& animationCurve) {
    StartCoroutine(CoinAnim(animTime, initialPos, finalPos, animationCurve));
}

rc::Routine NewCoinAnim::CoinAnim(float animTime, rc::Vec3 initialPos, rc::Vec3 finalPos, rc::AnimationCurve animationCurve) {
    rc::Transform& t = transform();
    rc::Random& random = engine().random();
    rc::Vec3 here = t.position();
    rc::Vec2 dispersedPos(random.Range(here.x - kSpread, here.x + kSpread), random.Range(here.y - kSpread, here.y + kSpread));
    const rc::Vec3 dispersed(dispersedPos, 0);
    float currentTime = 0;
    while (currentTime <= kBurstSeconds) {
        t.SetPosition(initialPos + (dispersed - initialPos) * Weight(animationCurve, currentTime / kBurstSeconds));
        currentTime += engine().time().deltaTime;
        co_await rc::NextFrame{};
    }
    t.SetPosition(dispersed);
    co_await rc::Seconds{kPauseSeconds};
    currentTime = 0;
    while (currentTime <= animTime) {
        // A zero glide time would divide by zero: treat it as already arrived.
        float u = animTime > 0 ? currentTime / animTime : 1.f;
        t.SetPosition(dispersed + (finalPos - dispersed) * Weight(animationCurve, u));
        currentTime += engine().time().deltaTime;
        co_await rc::NextFrame{};
    }
    t.SetPosition(finalPos);
    engine().Destroy(&gameObject());
}

void NewCoinAnim::Register(rc::TypeRegistry& types) { types.Add<NewCoinAnim>("NewCoinAnim"); }

} // namespace game
