/*
 * Ends the coin by a touch, with a sound, or by a timer, silently. The three contact entries share
 * one test, and killed keeps the two endings apart.
 */
#include "game/play/KillCoin.h"

#include "engine/physics/Physics.h"
#include "game/sound/Audio.h"
#include "game/sound/NewVolumerControllers.h"

namespace game {

// The name is the one DestroyCoin is registered under in Register, so rename both together.
void KillCoin::Start() { Invoke("DestroyCoin", kLifeSeconds); }

void KillCoin::OnCollisionEnter2D(rc::GameObject& other) {
    // A second contact in the frame of the first would play the sound twice.
    if (killed || !other.CompareTag(kCoinTag)) return;
    NewVolumerControllers::Play(Audio::COIN);
    engine().Destroy(&gameObject());
    killed = true;
}

void KillCoin::OnCollisionEnter(const rc::Collision& collision) {
    if (collision.gameObject) OnCollisionEnter2D(*collision.gameObject);
}

void KillCoin::OnTriggerEnter(rc::Collider& other) { OnCollisionEnter2D(other.gameObject()); }

void KillCoin::DestroyCoin() {
    // A collected coin has already been handed to Destroy, so the timer leaves it alone.
    if (!killed) engine().Destroy(&gameObject());
}

void KillCoin::Register(rc::TypeRegistry& types) {
    types.Add<KillCoin>("KillCoin").Field("killed", &KillCoin::killed).Op("DestroyCoin", &KillCoin::DestroyCoin);
}

} // namespace game
