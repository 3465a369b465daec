/*
 * Keeps a fixed set of coin objects in circulation: prepareCoin queues inactive copies, Animated
 * takes them from the front and hands each to the tween system, and the tween's end callback puts
 * it back at the tail. A coin in flight is therefore absent from coinsQueue, which holds idle
 * coins only. Until prepareCoin has filled the queue, which Awake does, a burst shows nothing.
 */
#include "game/effects/CoinAnimationUi.h"

namespace game {

void CoinAnimationUi::Awake() {
    bool duplicate = instance && instance.get() != this;
    if (!duplicate) instance = this;
    prepareCoin();  // a duplicate builds its pool too, then goes with it
    if (duplicate) engine().Destroy(&gameObject());
}

void CoinAnimationUi::OnDestroy() {
    // Only the registered pool clears the pointer; a duplicate destroyed by Awake must not
    // unregister the live one.
    if (instance.get() == this) instance = nullptr;
}

void CoinAnimationUi::prepareCoin() {
    if (!animatedCoinTemplate) {
        engine().log().Error("CoinAnimationUi '" + gameObject().name + "': no animatedCoinTemplate, the pool stays empty");
        return;
    }
    // Appends without emptying the queue first, so a second call adds another maxCoins copies.
    for (int32_t i = 0; i < maxCoins; ++i) {
        rc::GameObject* coin = engine().Instantiate(animatedCoinTemplate.get());
        if (!coin) return;  // a broken template: its error lines are out, more copies would repeat them
        coin->transform().SetParent(&transform(), true);
        coin->SetActive(false);
        coinsQueue.emplace_back(coin);
    }
}

rc::GameObject* CoinAnimationUi::TakeIdleCoin() {
    // A pooled coin destroyed from outside (a scene teardown) reads as none: drop it.
    while (!coinsQueue.empty()) {
        rc::GameObject* coin = coinsQueue.front().get();
        coinsQueue.pop_front();
        if (coin) return coin;
    }
    return nullptr;
}

void CoinAnimationUi::ReturnCoin(const rc::Ref<rc::GameObject>& coin) {
    if (!coin) return;
    coin->SetActive(false);
    coinsQueue.push_back(coin);
}

void CoinAnimationUi::Animated(rc::Vec3 collectedCoinposition, int amount) {
    auto* tweens = engine().Service<rc::TweenSystem>();
    if (!tweens) {
        engine().log().Error("CoinAnimationUi: no tween system, coins are not flown");
        return;
    }
    const rc::Vec3 target(targetPosition, 0);
    for (int i = 0; i < amount; ++i) {
        rc::GameObject* coin = TakeIdleCoin();
        // With 10 idle coins and an amount of 15, ten fly and the last five passes find the queue
        // empty, unless a coin lands meanwhile.
        if (!coin) continue;  // dropped, not made up later
        coin->SetActive(true);
        coin->transform().SetPosition(collectedCoinposition);
        float seconds = engine().random().Range(minAnimDuration, maxAnimDuration);
        rc::Ref<CoinAnimationUi> pool = this;
        rc::Ref<rc::GameObject> flying = coin;
        // The callback holds Refs, not raw pointers, because the pool or the coin may be destroyed
        // during the flight; the test here covers the pool, the one in ReturnCoin the coin.
        tweens->MoveTo(coin->transform(), target, seconds, easeType, [pool, flying] {
            if (pool) pool->ReturnCoin(flying);
        });
    }
}

void CoinAnimationUi::Register(rc::TypeRegistry& types) {
    types.Add<CoinAnimationUi>("CoinAnimationUi")
        .Field("animatedCoinTemplate", &CoinAnimationUi::animatedCoinTemplate)
        .Field("maxCoins", &CoinAnimationUi::maxCoins, rc::FieldRange::AtLeast(0))
        .Field("minAnimDuration", &CoinAnimationUi::minAnimDuration, rc::FieldRange::AtLeast(0))
        .Field("maxAnimDuration", &CoinAnimationUi::maxAnimDuration, rc::FieldRange::AtLeast(0))
        .Field("easeType", &CoinAnimationUi::easeType)
        .Field("targetPosition", &CoinAnimationUi::targetPosition)
        .Op("prepareCoin", &CoinAnimationUi::prepareCoin);
}

} // namespace game
