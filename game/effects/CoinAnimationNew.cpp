/*
 * Lifts a coin by kTravel, lowers it again and destroys it, one fixed step per frame, so its speed
 * follows the frame rate. _chanpos tells the two phases apart: a coin that starts with it true
 * skips the rise and falls from where it stands.
 */
#include "game/effects/CoinAnimationNew.h"

namespace game {

void CoinAnimationNew::Start() { StartCoroutine(Hop()); }

rc::Routine CoinAnimationNew::Hop() {
    rc::Transform& t = transform();
    const rc::Vec3 up(0, kTravel, 0);
    if (!_chanpos) {
        rc::Vec3 top = t.position() + up;
        while (t.position().y <= top.y) {
            t.SetPosition(t.position() + rc::Vec3(0, kRiseStep, 0));
            co_await rc::NextFrame{};
        }
        // The loop leaves the coin just above top; setting it exactly is what lets the equality
        // test below succeed.
        t.SetPosition(top);
        // Under a scaled or rotated parent the height read back may differ: then the coin stays.
        if (t.position().y == top.y) _chanpos = true;
    }
    if (!_chanpos) co_return;
    rc::Vec3 bottom = t.position() - up;
    while (t.position().y >= bottom.y) {
        t.SetPosition(t.position() - rc::Vec3(0, kFallStep, 0));
        co_await rc::NextFrame{};
    }
    t.SetPosition(bottom);
    if (t.position().y == bottom.y) {
        _chanpos = false;
        engine().Destroy(&gameObject());
    }
}

void CoinAnimationNew::Register(rc::TypeRegistry& types) {
    types.Add<CoinAnimationNew>("CoinAnimationNew").Field("_chanpos", &CoinAnimationNew::_chanpos);
}

} // namespace game
