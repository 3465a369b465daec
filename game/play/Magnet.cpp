/*
 * Moves onto its target each frame and gives touched pickup coins a hop aimed at this transform.
 */
#include "game/play/Magnet.h"

#include "game/common/Tags.h"
#include "game/effects/CoinAnimationGamePlay.h"
#include "game/play/PlayerContrtoller.h"

namespace game {

void Magnet::Update() {
    if (target) transform().SetPosition(target->position());
}

void Magnet::OnTriggerEnter(rc::Collider& other) {
    rc::GameObject& coin = other.gameObject();
    // The hop component also marks a coin as taken, so a second entry does not start another hop.
    if (!coin.CompareTag(Tags::PickUp) || coin.GetComponent<CoinAnimationGamePlay>()) return;
    auto* hop = coin.AddComponent<CoinAnimationGamePlay>();
    if (PlayerContrtoller* ball = PlayerContrtoller::instance.get()) hop->scalingCurve = ball->scalingCurve;
    hop->player = &transform();
}

void Magnet::Register(rc::TypeRegistry& types) { types.Add<Magnet>("Magnet").Field("target", &Magnet::target); }

} // namespace game
