/*
 * Animates a collected coin in one coroutine: it waits for a target, follows it for duration
 * seconds while spinning and scaling, then reports a still tagged coin to the ball and destroys
 * the object. The position is worked out afresh from the target each frame, so the coin keeps up
 * with a moving ball.
 */
#include "game/effects/CoinAnimationGamePlay.h"

#include <cmath>

#include "engine/physics/Physics.h"
#include "game/play/PlayerContrtoller.h"

namespace game {

void CoinAnimationGamePlay::Start() { StartCoroutine(Hop()); }

rc::Routine CoinAnimationGamePlay::Hop() {
    if (auto* box = gameObject().GetComponent<rc::BoxCollider>()) box->SetEnabled(false);
    currentTime = 0;
    co_await rc::While{[this] { return !player; }};
    // With a duration of 0 the body is skipped, so the division below never meets a zero.
    while (currentTime < duration) {
        if (!player) break;  // the ball went (teardown): nothing to hop onto
        rc::Vec3 p = player->position();
        float u = currentTime / duration;
        // With the defaults, 0.25 s gives u = 0.5 and sin 90° = 1, so the coin is 5 units above
        // the target; at u = 0 it is level with it.
        endPos = rc::Vec3(p.x, p.y + jumpHeight * std::sin(u * 180.f * rc::kDegToRad), p.z);
        float dt = engine().time().deltaTime;
        transform().Rotate(rc::Vec3(RotSpeedSpeed * dt, 0, 0));
        transform().SetPosition(endPos);
        float s = scalingCurve.Evaluate(u);
        transform().SetLocalScale(rc::Vec3(s));
        currentTime += dt;
        co_await rc::NextFrame{};
    }
    // The break above leads here too, so a tagged coin counts even if its target vanished.
    if (!gameObject().CompareTag("Untagged"))
        if (PlayerContrtoller* ball = PlayerContrtoller::instance.get())
            if (auto* collider = gameObject().GetComponent<rc::Collider>()) ball->CoinPickup(*collider);
    engine().Destroy(&gameObject());
}

void CoinAnimationGamePlay::Register(rc::TypeRegistry& types) {
    types.Add<CoinAnimationGamePlay>("CoinAnimationGamePlay")
        .Field("player", &CoinAnimationGamePlay::player)
        .Field("scalingCurve", &CoinAnimationGamePlay::scalingCurve)
        .Field("RotSpeedSpeed", &CoinAnimationGamePlay::RotSpeedSpeed)
        .Field("jumpHeight", &CoinAnimationGamePlay::jumpHeight)
        .Field("duration", &CoinAnimationGamePlay::duration, rc::FieldRange::AtLeast(0));
}

} // namespace game
