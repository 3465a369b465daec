#pragma once
#include <cstdint>
#include <deque>
#include <memory>

#include "engine/anim/Tween.h"
#include "engine/core/Core.h"

namespace game {

// A pool of UI coins that fly from a point to the coin counter. The coins are made once at
// creation and recycled, so a burst creates no objects; a burst larger than the idle pool
// drops the coins it has no room for.
class CoinAnimationUi : public rc::Behaviour {
public:
    static inline rc::Ref<CoinAnimationUi> instance;  // the one live pool

    std::shared_ptr<const rc::Prefab> animatedCoinTemplate;  // = none  the coin copied into the pool
    int32_t maxCoins = 10;                                   // = 10    pool size
    std::deque<rc::Ref<rc::GameObject>> coinsQueue;          // idle coins, first in first out
    float minAnimDuration = 0.5f;                            // = 0.5   seconds, shortest flight
    float maxAnimDuration = 1.0f;                            // = 1     seconds, longest flight
    rc::Ease easeType = rc::Ease::OutQuad;                   // = OutQuad  easing of every flight
    rc::Vec2 targetPosition{0, 0};                           // = 0,0   where every coin flies to (z 0)

    void Awake() override;
    void OnDestroy() override;

    // Flies up to `amount` idle coins from collectedCoinposition (world) to targetPosition.
    void Animated(rc::Vec3 collectedCoinposition, int amount);
    void AddCoin(rc::Vec2 collectedCoinposition, int amount) { Animated(rc::Vec3(collectedCoinposition, 0), amount); }
    // Makes maxCoins inactive copies of the template under this object and queues them.
    void prepareCoin();

    static void Register(rc::TypeRegistry& types);

private:
    rc::GameObject* TakeIdleCoin();
    void ReturnCoin(const rc::Ref<rc::GameObject>& coin);
};

} // namespace game
