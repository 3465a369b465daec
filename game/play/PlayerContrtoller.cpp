/*
 * Runs the ball's course through a level: it places the chosen ball, answers contacts and triggers
 * by tag, counts coins and lives, and handles respawn, loss and win. A fall leads through Respawn
 * to checkLife, which either lets play go on or calls Lose. The win bar leads to Finish, which
 * starts two coroutines, banks the coins and schedules WinPanel. The body, the camera, the motion
 * controller and GamePlayPanel are shared by these paths, so what one path switches off another
 * has to switch back on.
 */
#include "game/play/PlayerContrtoller.h"

#include <algorithm>
#include <string>

#include <glm/gtx/quaternion.hpp>

#include "engine/audio/Audio.h"
#include "game/common/Prefs.h"
#include "game/common/Tags.h"
#include "game/effects/CoinAnimationGamePlay.h"
#include "game/effects/SparkBurst.h"
#include "game/effects/WinFireworks.h"
#include "game/play/GameManager.h"
#include "game/play/GamePlayPanel.h"
#include "game/play/LevelReference.h"
#include "game/play/NewTouchInputs.h"
#include "game/progress/MainMenuScript.h"
#include "game/progress/StoredKeys.h"
#include "game/shop/BallCatalog.h"
#include "game/sound/Audio.h"
#include "game/sound/NewVolumerControllers.h"

namespace game {

namespace {
// Below this world height a ball that is not grounded counts as fallen.
constexpr float kFallHeight = -100.f;
constexpr float kEffectLifetime = 2.f;  // sparks and explosions go after this many seconds

// Gives the rotation that turns world up onto the normal. A normal of nearly zero length has no
// direction and would divide by almost zero, so it gives the identity rotation instead.
rc::Quat UpOnto(rc::Vec3 normal) {
    rc::Vec3 up(0, 1, 0);
    float len = glm::length(normal);
    if (len < 1e-6f) return rc::Quat(1, 0, 0, 0);
    return glm::rotation(up, normal / len);
}
} // namespace

// The first object to wake keeps the instance slot. A later one destroys itself and returns before
// touching the slot.
void PlayerContrtoller::Awake() {
    if (instance && instance.get() != this) {
        engine().Destroy(&gameObject());
        return;
    }
    instance = this;
}

void PlayerContrtoller::OnDestroy() {
    // The check keeps a rejected duplicate from clearing the slot that the first object holds.
    if (instance.get() == this) instance = nullptr;
}

void PlayerContrtoller::Start() {
    gameplayrewardedbool = false;
    gameplayChancebool = false;
    checkPoint = rc::Vec3(0);
    if (playerCam) playerCamPos = playerCam->transform().position();
    // No life is taken here. A starting Life of 0 to 3 just plays the respawn sound.
    checkLife();
    PlaceBall();
    count = 0;
    if (countText) countText->text = std::to_string(Prefs(engine()).GetInt(StoredKeys::Coins, TotalCoins));
}

// The ball chosen in the shop, when it is owned and indexes Balls; the first ball otherwise.
void PlayerContrtoller::PlaceBall() {
    if (Balls.empty()) {
        engine().log().Error("PlayerContrtoller: no ball models to show");
        return;
    }
    // A stored choice of a ball not owned (a hand-edited save) plays the first ball.
    int chosen = BallCatalog::Chosen(Prefs(engine()));
    // The cast also covers negative choices: -1 becomes the largest size_t, fails the bound and
    // falls back to index 0. The empty list was ruled out above, so index 0 exists.
    size_t index = static_cast<size_t>(chosen) < Balls.size() ? static_cast<size_t>(chosen) : 0;
    BallGFX = engine().Instantiate(Balls[index].get(), &transform());
    if (BallGFX) BallGFX->transform().SetLocalScale(rc::Vec3(1));
}

void PlayerContrtoller::Update() {
    // WinPanel hides the ball model, so after the win panel a falling body no longer costs a life.
    // A grounded ball is left alone at any height, which allows levels that reach below the limit.
    if (rb && controll && BallGFX && rb->position().y < kFallHeight && controll->playerState != PlayerState::Grounded &&
        BallGFX->activeInHierarchy())
        Respawn();
    ShowCoins();
}

void PlayerContrtoller::ShowCoins() {
    if (totlCoins) totlCoins->text = MainMenuScript::CoinsText(Prefs(engine()).GetInt(StoredKeys::Coins));
    // This label shows the coins of the current run, while the one above shows the stored balance,
    // which this class raises only from the win onwards.
    if (countText) countText->text = std::to_string(TotalCoins);
}

void PlayerContrtoller::Respawn() {
    rc::GameObject* camObject = playerCam ? &playerCam->gameObject() : nullptr;
    // The camera goes off before the ball jumps to the checkpoint, so that switching it on again
    // happens with both already in place.
    if (camObject) camObject->SetActive(false);
    rb->transform().SetPosition(checkPoint);
    // Without clearing both velocities the ball would arrive at the checkpoint still carrying the
    // speed and spin of its fall.
    rb->SetVelocity(rc::Vec3(0));
    rb->SetAngularVelocity(rc::Vec3(0));
    if (camObject) {
        camObject->transform().SetPosition(playerCamPos);
        camObject->SetActive(true);  // re-enabled rigs cut to their place instead of travelling
    }
    controll->Revive();
    // The life is taken before the check, so a Life of 3 allows three respawns (2, 1, 0), and the
    // fourth fall gives -1 and loses. The ball has been moved back to the checkpoint by then in
    // either case.
    Life -= 1;
    checkLife();
}

// Acts on the present value of Life without changing it. Values above 3 or below -1 match no
// branch and have no effect.
void PlayerContrtoller::checkLife() {
    if (Life >= 1 && Life <= 3) {
        NewVolumerControllers::Play(Audio::RESPAWN);
    } else if (Life == 0) {
        if (adLife) adLife = false;
        NewVolumerControllers::Play(Audio::RESPAWN);
    } else if (Life == -1) {
        Lose();
    }
}

void PlayerContrtoller::Lose() {
    NewVolumerControllers::Play(Audio::LOSE);
    if (GamePlayPanel::instance) GamePlayPanel::instance->losedPanel();
    DisableEnvironment();
    // The string has to match the op name given in Register, so a rename must change both.
    Invoke("LevelLoseAdsShow", 0.2f);
}

// Undoes a loss. Life normally stands at -1 here and becomes 0, so the next fall loses again.
// checkLife is not called, so the sound played here is the button's.
void PlayerContrtoller::chanceOnRewardedVideo() {
    adLife = true;
    if (rb) rb->transform().SetPosition(checkPoint);
    Life += 1;
    GamePlayPanel* panel = GamePlayPanel::instance.get();
    if (panel && panel->losePanel) panel->losePanel->SetActive(false);
    // The revival is back in play: leaving _paused set would silence the rolling sound for the
    // rest of the run.
    if (panel) panel->_paused = false;
    if (controll) controll->playerState = PlayerState::Stall;
    NewVolumerControllers::Play(Audio::BUTTON);
    if (GameManager::instance && GameManager::instance->player) GameManager::instance->player->SetActive(true);
    if (controll) {
        controll->Revive();
        controll->PlayRollingSound = true;
    }
    // Comes last, so gravity returns only once the ball is back at the checkpoint and the
    // controller has been revived.
    EnableEnvironment();
}

void PlayerContrtoller::chanceBtnByAd() {
    gameplayChancebool = true;
    if (position) position->SetActive(true);
}

// Mirror of EnableEnvironment: anything added to one has to be added to the other, or a revival
// would leave it off. Lose calls it at once, Finish after the win animation.
void PlayerContrtoller::DisableEnvironment() {
    if (rb) rb->SetUseGravity(false);
    if (position) position->SetActive(false);
    if (GamePlayPanel::instance && GamePlayPanel::instance->GamePlay) GamePlayPanel::instance->GamePlay->SetActive(false);
}

void PlayerContrtoller::EnableEnvironment() {
    if (position) position->SetActive(true);
    if (rb) rb->SetUseGravity(true);
    if (GamePlayPanel::instance && GamePlayPanel::instance->GamePlay) GamePlayPanel::instance->GamePlay->SetActive(true);
}

// Removes the collected coins that are still hopping. They were added to TotalCoins at pickup, so
// the count does not suffer.
void PlayerContrtoller::DestroyCoinOnPause() {
    for (auto& c : coinList)
        if (c) engine().Destroy(c.get());
    coinList.clear();
}

void PlayerContrtoller::DisablCheckPoint() {
    if (checkpointAnim) checkpointAnim->SetBool("checkOut", true);
    if (checkPointImg) checkPointImg->SetActive(false);
}

// ---- contacts ----

void PlayerContrtoller::PlaySource(const rc::Ref<rc::GameObject>& holder) {
    if (!holder) return;
    if (auto* source = holder->GetComponent<rc::AudioSource>()) source->Play();
}

void PlayerContrtoller::Spark(const rc::Collision& collision) {
    // Taking the front of an empty contact list would be undefined behaviour.
    if (collision.contacts.empty()) return;
    // One spark per collision, at the first contact, however many points touch.
    const rc::ContactPoint& contact = collision.contacts.front();
    auto prefab = engine().resources().Load<rc::Prefab>("Spark");
    rc::GameObject* spark = engine().Instantiate(prefab.get(), contact.point, UpOnto(contact.normal));
    // How hard the ball struck, along the normal: a graze along a rail throws no sparks.
    if (auto* burst = spark ? spark->GetComponent<SparkBurst>() : nullptr)
        burst->Fire(glm::dot(collision.relativeVelocity, contact.normal));
    // Every spark goes after its lifetime, also one whose particles play on creation (those
    // would otherwise stay in the scene for the rest of the run).
    if (spark) engine().Destroy(spark, kEffectLifetime);
}

void PlayerContrtoller::Explosion(rc::GameObject& at) {
    // Only the first entry of the list is ever spawned.
    if (expparticels.empty() || !expparticels.front()) return;
    rc::GameObject* effect = engine().Instantiate(expparticels.front().get(), at.transform().position(), at.transform().rotation());
    if (effect) engine().Destroy(effect, kEffectLifetime);
}

void PlayerContrtoller::Shatter(rc::GameObject& prop, const rc::Ref<rc::GameObject>& sound) {
    // The message reaches the prop and its pieces before the prop goes.
    rc::Ref<rc::GameObject> target = &prop;
    prop.SendMessage("Explode", true);
    // The message may already have led to the prop's destruction. The reference is then empty and
    // the prop is not destroyed a second time.
    if (target) engine().Destroy(target.get());
    PlaySource(sound);
}

// The tag of the object struck picks at most one branch, and an unknown tag does nothing. Sounds
// that belong to this object go through PlaySource, the common ones through the effects player.
void PlayerContrtoller::OnCollisionEnter(const rc::Collision& collision) {
    if (!collision.gameObject) return;
    rc::GameObject& other = *collision.gameObject;
    const std::string& tag = other.tag;
    if (tag == Tags::BoxSound) {
        NewVolumerControllers::Play(Audio::BOX);
        Spark(collision);
    } else if (tag == Tags::pipeSound) {
        Spark(collision);
        NewVolumerControllers::Play(Audio::PIPESOUND);
    } else if (tag == Tags::pipeRollingSound) {
        NewVolumerControllers::Play(Audio::PIPEROLLING);
        // False marks the ball as on a rolling pipe; OnCollisionExit needs that to stop the pipe's
        // sound.
        pipeRoll = false;
        if (pipeSource && !pipeSource->isPlaying()) {
            // Starts silent, and OnCollisionStay then sets the volume from the speed. The
            // isPlaying test keeps a renewed contact from restarting the sound.
            pipeSource->volume = 0;
            pipeSource->Play();
        }
    } else if (tag == Tags::BridgeRamp) {
        NewVolumerControllers::Play(Audio::DAMP);
        // From the first touch the ramp is moved by physics.
        if (collision.rigidbody) collision.rigidbody->SetKinematic(false);
        Spark(collision);
    } else if (tag == Tags::Damp) {
        NewVolumerControllers::Play(Audio::DAMP);
        // Throws the ball straight up in world space. A dampSpeed of 10 gives a force of 1000, and
        // a heavier ball rises less from it.
        if (rb) rb->AddForce(rc::Vec3(0, 1, 0) * static_cast<float>(dampSpeed) * 100.f, rc::ForceMode::Force);
        Spark(collision);
    } else if (tag == Tags::Jump) {
        NewVolumerControllers::Play(Audio::JUMP);
        Spark(collision);
    } else if (tag == Tags::lift) {
        // As a child of the lift the ball is carried along with it; OnCollisionExit detaches it
        // again.
        transform().SetParent(&other.transform(), true);
    } else if (tag == Tags::pendulum) {
        NewVolumerControllers::Play(Audio::BOX);
        Spark(collision);
    } else if (tag == Tags::SphereHurdle) {
        NewVolumerControllers::Play(Audio::SPHERE);
        Spark(collision);
    } else if (tag == Tags::bomb) {
        PlaySource(bombsoun);
        // The effect takes its place from the bomb, so it is spawned before the bomb is destroyed.
        Explosion(other);
        engine().Destroy(&other);
    } else if (tag == Tags::myball) {
        PlaySource(myballsound);
    } else if (tag == Tags::car) {
        PlaySource(carsound);
        Explosion(other);
        if (collision.rigidbody) collision.rigidbody->AddForce(transform().forward() * 500.f, rc::ForceMode::Impulse);
    } else if (tag == Tags::glass) {
        Shatter(other, glassound);
    } else if (tag == Tags::fruit) {
        Shatter(other, fruitsound);
    } else if (tag == Tags::wood) {
        Shatter(other, woodsound);
    } else if (tag == Tags::wood2) {
        Shatter(other, glassound2);
    }
}

// The effect player's own volume is what the player set for effects (0 when they are off).
float PlayerContrtoller::EffectsVolume() const {
    NewVolumerControllers* player = NewVolumerControllers::Instance.get();
    // Without an effects player the factor is 1, which leaves the volume unscaled.
    return player && player->sfx ? player->sfx->volume : 1.f;
}

void PlayerContrtoller::OnCollisionStay(const rc::Collision& collision) {
    if (!collision.gameObject || collision.gameObject->tag != Tags::pipeRollingSound) return;
    float speed = rb ? rb->speed() : 0.f;
    // The volume grows with speed up to 50: at speed 25 with effects at 0.8 it is 0.5 * 0.8 = 0.4,
    // and from 50 on it stays at 0.8. Reading the effects volume on each call lets a settings
    // change take hold while rolling.
    if (pipeSource) pipeSource->volume = std::min(1.f, speed / 50.f) * EffectsVolume();
    // The pipe's sound replaces the ordinary rolling sound for as long as the contact lasts.
    // OnCollisionExit gives it back.
    if (controll) controll->PlayRollingSound = false;
}

void PlayerContrtoller::OnCollisionExit(const rc::Collision& collision) {
    if (!collision.gameObject) return;
    const std::string& tag = collision.gameObject->tag;
    if (tag == Tags::pipeRollingSound && !pipeRoll) {
        if (pipeSource) pipeSource->Stop();  // only the pipe's own sound: effects still sounding go on
        if (controll) controll->PlayRollingSound = true;
    }
    if (tag == Tags::lift) transform().SetParent(nullptr, true);
}

void PlayerContrtoller::OnTriggerEnter(rc::Collider& other) {
    const std::string& tag = other.gameObject().tag;
    if (tag == Tags::tutorial) return;
    if (tag == Tags::WinBar) {
        Finish(other);
    } else if (tag == Tags::PickUp) {
        CoinPickup(other);
    } else if (tag == Tags::CheckPoint) {
        EnterCheckPoint(other.gameObject());
    } else if (tag == Tags::bowlingPinn) {
        NewVolumerControllers::Play(Audio::BOWLINGPINNS);
    }
}

void PlayerContrtoller::EnterCheckPoint(rc::GameObject& zone) {
    // The marker is looked up before anything changes, so a zone without one keeps its tag and the
    // previous checkpoint stays in force.
    rc::Transform* marker = zone.transform().Find("position");
    if (!marker) {
        engine().log().Error("checkpoint '" + zone.name + "' has no child named 'position'");
        return;
    }
    checkPoint = marker->position();
    // The camera's place at this moment is kept together with the checkpoint, because Respawn puts
    // both back as a pair.
    if (playerCam) playerCamPos = playerCam->transform().position();
    NewVolumerControllers::Play(Audio::CHECKPOINT);
    // The zone then matches no branch in OnTriggerEnter, so rolling through it again neither
    // replays the sound nor moves the saved camera place.
    zone.tag = "Untagged";
    // Players expect to see the checkpoint acknowledged; the banner's animation hides it again.
    if (checkPointImg) checkPointImg->SetActive(true);
    if (checkpointAnim) checkpointAnim->SetBool("checkOut", false);
}

void PlayerContrtoller::CoinPickup(rc::Collider& coinCollider) {
    rc::GameObject& coinObject = coinCollider.gameObject();
    // The collider and the tag are both disarmed at once, because the coin stays in the scene
    // while it hops and must not be counted twice.
    coinCollider.SetEnabled(false);
    coinObject.tag = "Untagged";
    std::erase_if(coinList, [](const rc::Ref<rc::GameObject>& c) { return !c; });  // hops already over
    coinList.emplace_back(&coinObject);
    coin = &coinObject;
    // A coin that already has a hop component keeps it and is not given a second one.
    if (!coinObject.GetComponent<CoinAnimationGamePlay>()) {
        auto* hop = coinObject.AddComponent<CoinAnimationGamePlay>();
        hop->scalingCurve = scalingCurve;
        hop->player = &transform();
    }
    count = kCoinValue;
    // Counted now and not when the hop ends. The stored balance is untouched until Finish banks
    // the total.
    TotalCoins += count;
    if (pickupText) engine().Instantiate(pickupText.get(), coinObject.transform().position(), rc::Quat(1, 0, 0, 0));
    NewVolumerControllers::Play(Audio::COIN);
}

// ---- the win ----

void PlayerContrtoller::Finish(rc::Collider& zone) {
    // The steps below add to stored values, so a second run would count the level and the coins
    // twice.
    if (finished_) return;
    finished_ = true;
    if (controll) controll->playerState = PlayerState::Stall;
    zone.SetEnabled(false);
    if (GamePlayPanel::instance && GamePlayPanel::instance->GamePlay) GamePlayPanel::instance->GamePlay->SetActive(false);
    NewVolumerControllers::Play(Audio::FIREWORK);
    if (fireworks) fireworks->Launch(transform());
    if (playerCam)
        if (auto* orbit = playerCam->gameObject().GetComponent<rc::OrbitalFollow>()) orbit->xAxisInputValue = -0.5f;
    StartCoroutine(LerpBallOnWin());
    StartCoroutine(RaiseCameraOnWin());
    Prefs prefs(engine());
    prefs.AddInt(StoredKeys::level, 1);
    prefs.AddInt(StoredKeys::Coins, TotalCoins);
    // Remembers how much has been stored, so that WinPanel can add just the coins that came later.
    coinsBanked_ = TotalCoins;
    if (GameManager::instance) GameManager::instance->LevelWon();
    // The play objects and the ball's gravity go off at the same delay at which the panel appears.
    // The names must match ops in Register.
    Invoke("DisableEnvironment", winAnimDuration);
    Invoke("WinPanel", winAnimDuration);
    Invoke("LevelWinAdsShow", 0.2f);
}

rc::Routine PlayerContrtoller::LerpBallOnWin() {
    // Stays zero when the level has no LevelReference; the push below is then zero too, and the
    // ball is merely stopped after the wait.
    rc::Vec3 endPos(0);
    if (GameManager::instance && GameManager::instance->currentlvl)
        if (auto* ref = GameManager::instance->currentlvl->GetComponent<LevelReference>()) endPos = ref->EndPos;
    if (!rb) co_return;
    float speed = rb->speed();
    forceSpeed = speed < 25.f ? 50.f : 100.f;
    // EndPos serves as the direction and strength of a push, scaled by the arrival speed. At speed
    // 20 the factor is 20 / 50 = 0.4 and the push has 0.4 seconds to act; at speed 40 it is 40 /
    // 100 = 0.4 again, but with only 0.2 seconds.
    rb->AddForce(endPos * speed / forceSpeed, rc::ForceMode::Acceleration);
    co_await rc::Seconds{speed < 25.f ? 0.4 : 0.2};
    // The body may have been destroyed during the wait, so it is tested again before use.
    if (!rb) co_return;
    rb->SetVelocity(rc::Vec3(0));
    rb->SetAngularVelocity(rc::Vec3(0));
}

// The circling camera at its play offset passes right behind the finish arch, where a post or
// the banner fills the view and hides the ball. Risen and a little closer it looks down past
// the arch at the resting ball, with the arch in view but out of the way.
rc::Routine PlayerContrtoller::RaiseCameraOnWin() {
    rc::Ref<rc::OrbitalFollow> orbit = playerCam ? playerCam->gameObject().GetComponent<rc::OrbitalFollow>() : nullptr;
    if (!orbit) co_return;
    // A copy of the starting offset: each step blends from this fixed point, since blending from
    // the current offset would change the curve.
    const rc::Vec3 from = orbit->followOffset;
    // A duration of 0 skips the loop, and with it the division by zero, and the last line sets the
    // final offset at once. The camera is tested again after each frame because it can go away in
    // between.
    for (float elapsed = 0; elapsed < winCameraSeconds && orbit;) {
        elapsed += engine().time().deltaTime;
        float t = std::clamp(elapsed / winCameraSeconds, 0.f, 1.f);
        // Eases in and out: a quarter of the time gives 0.0625 * 2.5, about 0.16 of the way, half
        // the time gives half the way, and the speed is zero at both ends.
        orbit->followOffset = glm::mix(from, winCameraOffset, t * t * (3 - 2 * t));
        co_await rc::NextFrame{};
    }
    if (orbit) orbit->followOffset = winCameraOffset;
}

void PlayerContrtoller::WinPanel() {
    // Hiding the model also ends the fall check in Update, which requires it to be active.
    if (BallGFX) BallGFX->SetActive(false);
    if (playerCam)
        if (auto* orbit = playerCam->gameObject().GetComponent<rc::OrbitalFollow>()) orbit->xAxisInputValue = 0;
    // Coins counted after the finish (a coin still hopping, a magnet) are banked now, so the
    // panel shows exactly what was banked.
    if (TotalCoins > coinsBanked_) {
        Prefs prefs(engine());
        // With 12 coins banked at the finish and 15 counted now, this adds 3. Widening the first
        // operand makes the subtraction run in 64 bits.
        prefs.AddInt(StoredKeys::Coins, int64_t{TotalCoins} - coinsBanked_);
        coinsBanked_ = TotalCoins;
    }
    if (GamePlayPanel::instance) GamePlayPanel::instance->winBarActivation();
    if (levelCoin) levelCoin->text = std::to_string(TotalCoins);
    if (rb) {
        // The ball may have picked up speed since LerpBallOnWin stopped it, so it is brought to
        // rest again behind the panel.
        rb->SetVelocity(rc::Vec3(0));
        rb->SetAngularVelocity(rc::Vec3(0));
        rb->SetUseGravity(false);
    }
    NewVolumerControllers::Play(Audio::WIN);
}

void PlayerContrtoller::DoubleTheRewardGamePlay() {
    // Before the finish nothing has been banked that could be doubled.
    if (doubled_ || !finished_) return;  // one doubling per win
    doubled_ = true;
    if (levelCoin) levelCoin->text = std::to_string(TotalCoins * 2);
    Prefs prefs(engine());
    // The total was banked once by the win, so adding it once more makes the double: 15 stored
    // earlier plus 15 now matches the 30 on the label.
    prefs.AddInt(StoredKeys::Coins, TotalCoins);
    if (GamePlayPanel::instance) GamePlayPanel::instance->NoThanksInWinPanel();
}

// The delayed calls in Lose and Finish use names from this table: DisableEnvironment, WinPanel,
// LevelWinAdsShow and LevelLoseAdsShow. The two win durations carry a lower bound of 0, since a
// negative time has no meaning for them.
void PlayerContrtoller::Register(rc::TypeRegistry& types) {
    types.Add<PlayerContrtoller>("PlayerContrtoller")
        .Field("rb", &PlayerContrtoller::rb)
        .Field("countText", &PlayerContrtoller::countText)
        .Field("levelCoin", &PlayerContrtoller::levelCoin)
        .Field("totlCoins", &PlayerContrtoller::totlCoins)
        .Field("checkPointImg", &PlayerContrtoller::checkPointImg)
        .Field("checkpointAnim", &PlayerContrtoller::checkpointAnim)
        .Field("Life", &PlayerContrtoller::Life)
        .Field("pipeRoll", &PlayerContrtoller::pipeRoll)
        .Field("playerCam", &PlayerContrtoller::playerCam)
        .Field("dampSpeed", &PlayerContrtoller::dampSpeed)
        .Field("forceSpeed", &PlayerContrtoller::forceSpeed)
        .Field("position", &PlayerContrtoller::position)
        .Field("controll", &PlayerContrtoller::controll)
        .Field("expparticels", &PlayerContrtoller::expparticels)
        .Field("fireworks", &PlayerContrtoller::fireworks)
        .Field("glassound", &PlayerContrtoller::glassound)
        .Field("woodsound", &PlayerContrtoller::woodsound)
        .Field("bombsoun", &PlayerContrtoller::bombsoun)
        .Field("carsound", &PlayerContrtoller::carsound)
        .Field("fruitsound", &PlayerContrtoller::fruitsound)
        .Field("myballsound", &PlayerContrtoller::myballsound)
        .Field("glassound2", &PlayerContrtoller::glassound2)
        .Field("Balls", &PlayerContrtoller::Balls)
        .Field("scalingCurve", &PlayerContrtoller::scalingCurve)
        .Field("winAnimDuration", &PlayerContrtoller::winAnimDuration, rc::FieldRange::AtLeast(0))
        .Field("winCameraOffset", &PlayerContrtoller::winCameraOffset)
        .Field("winCameraSeconds", &PlayerContrtoller::winCameraSeconds, rc::FieldRange::AtLeast(0))
        .Field("pipeSource", &PlayerContrtoller::pipeSource)
        .Field("pickupText", &PlayerContrtoller::pickupText)
        .Op("checkLife", &PlayerContrtoller::checkLife)
        .Op("chanceOnRewardedVideo", &PlayerContrtoller::chanceOnRewardedVideo)
        .Op("chanceBtnByAd", &PlayerContrtoller::chanceBtnByAd)
        .Op("DisableEnvironment", &PlayerContrtoller::DisableEnvironment)
        .Op("EnableEnvironment", &PlayerContrtoller::EnableEnvironment)
        .Op("DestroyCoinOnPause", &PlayerContrtoller::DestroyCoinOnPause)
        .Op("DisablCheckPoint", &PlayerContrtoller::DisablCheckPoint)
        .Op("WinPanel", &PlayerContrtoller::WinPanel)
        .Op("DoubleTheRewardGamePlay", &PlayerContrtoller::DoubleTheRewardGamePlay)
        .Op("LevelWinAdsShow", &PlayerContrtoller::LevelWinAdsShow)
        .Op("LevelLoseAdsShow", &PlayerContrtoller::LevelLoseAdsShow)
        .Needs<rc::Prefab>("Spark");  // the contact spark, spawned by path
}

} // namespace game
