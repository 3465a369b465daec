#include "game/play/CoinsSpawner.h"

#include "game/effects/NewCoinAnim.h"

namespace game {

void CoinsSpawner::InstantiateCoins(int amount, rc::Vec3 spawnPoint, rc::Vec3 endPoint) {
    if (amount <= 0) return;
    if (!coinSingle) {
        engine().log().Error("CoinsSpawner '" + gameObject().name + "': no coinSingle, no coins spawned");
        return;
    }
    const rc::Quat noRotation(1, 0, 0, 0);
    for (int i = 0; i < amount; ++i) {
        rc::GameObject* coin = engine().Instantiate(coinSingle.get(), spawnPoint, noRotation, coinParent.get());
        if (!coin) return;  // a broken template: its error lines are out, more copies would repeat them
        auto* anim = coin->GetComponent<NewCoinAnim>();
        if (!anim) {
            // Without its flight the coin would sit there for good: give it one.
            engine().log().Error("CoinsSpawner: coin template '" + coinSingle->path + "' has no NewCoinAnim, adding one");
            anim = coin->AddComponent<NewCoinAnim>();
        }
        anim->StartAnimation(animTime, spawnPoint, endPoint, animationCurve);
    }
}

void CoinsSpawner::Register(rc::TypeRegistry& types) {
    types.Add<CoinsSpawner>("CoinsSpawner")
        .Field("coinSingle", &CoinsSpawner::coinSingle)
        .Field("coinParent", &CoinsSpawner::coinParent)
        .Field("animationCurve", &CoinsSpawner::animationCurve)
        .Field("animTime", &CoinsSpawner::animTime, rc::FieldRange::AtLeast(0));
}

} // namespace game
