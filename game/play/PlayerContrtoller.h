#pragma once
#include <memory>
#include <vector>

#include "engine/anim/Anim.h"
#include "engine/audio/Audio.h"
#include "engine/camera/Cameras.h"
#include "engine/core/Core.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Text.h"

namespace game {

class NewTouchInputs;
class WinFireworks;

// The ball controller: lives, checkpoints and respawns, coins, everything the ball touches,
// and the win sequence.
class PlayerContrtoller : public rc::Behaviour {
public:
    static inline bool gameplayrewardedbool = false;
    static inline bool gameplayChancebool = false;
    static inline rc::Ref<PlayerContrtoller> instance;
    static inline rc::Vec3 checkPoint{0, 0, 0};  // respawn point, world space

    rc::Ref<rc::Rigidbody> rb;
    int count = 0;                          // coins added by the last pickup
    int TotalCoins = 0;                     // coins collected in this run
    rc::Ref<rc::Text> countText;            // in-level coin counter
    rc::Ref<rc::Text> levelCoin;            // coins on the win panel
    rc::Ref<rc::Text> totlCoins;            // banked coins
    rc::Ref<rc::GameObject> checkPointImg;  // checkpoint banner
    rc::Ref<rc::Animator> checkpointAnim;
    int Life = 200;                         // = 200  lives left
    bool adLife = false;                    // true after a revival
    rc::Ref<rc::GameObject> coin;           // the last coin picked up
    bool pipeRoll = true;                   // = true  false after the first pipe contact
    rc::Ref<rc::FollowCamera> playerCam;
    rc::Vec3 playerCamPos{0, 0, 0};
    int dampSpeed = 10;                     // = 10  strength of damper pushes
    float forceSpeed = 50;                  // divisor of the win pull
    rc::Ref<rc::GameObject> position;       // the environment, hidden while play is stopped
    rc::Ref<NewTouchInputs> controll;
    std::vector<rc::Ref<rc::GameObject>> coinList;
    std::vector<std::shared_ptr<const rc::Prefab>> expparticels;
    rc::Ref<rc::GameObject> glassound, woodsound, bombsoun, carsound, fruitsound, myballsound, glassound2;
    std::vector<std::shared_ptr<const rc::Prefab>> Balls;
    rc::AnimationCurve scalingCurve = rc::AnimationCurve::Linear(0, 1, 1, 0.2f);
    rc::Ref<rc::GameObject> BallGFX;
    float winAnimDuration = 5;              // = 5  seconds from the finish to the win panel
    rc::Vec3 winCameraOffset{0, 9, -6.5f};  // = (0, 9, -6.5) follow offset the camera eases to while it circles the won ball
    float winCameraSeconds = 0.5f;          // = 0.5  seconds of that ease
    rc::Ref<rc::AudioSource> pipeSource;    // = none  the rolling sound inside pipes, its own source
    std::shared_ptr<const rc::Prefab> pickupText;  // = none  the rising label made where a coin is picked up
    rc::Ref<WinFireworks> fireworks;        // = none  the show over the finish when the level is won

    static constexpr int kCoinValue = 30;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnCollisionEnter(const rc::Collision& collision) override;
    void OnCollisionStay(const rc::Collision& collision) override;
    void OnCollisionExit(const rc::Collision& collision) override;
    void OnTriggerEnter(rc::Collider& other) override;

    void checkLife();
    void chanceOnRewardedVideo();
    void chanceBtnByAd();
    void DisableEnvironment();
    void EnableEnvironment();
    void DestroyCoinOnPause();
    void DisablCheckPoint();
    void CoinPickup(rc::Collider& coinCollider);
    void WinPanel();
    void DoubleTheRewardGamePlay();
    // Called 0.2 s after a win or a loss; they show nothing. The win's interstitial comes with
    // the win panel, and a loss gets none: it would cover the lose panel's rewarded revival.
    void LevelWinAdsShow() {}
    void LevelLoseAdsShow() {}
    rc::Routine LerpBallOnWin();
    rc::Routine RaiseCameraOnWin();

    bool finished() const { return finished_; }

    static void Register(rc::TypeRegistry& types);

private:
    void PlaceBall();
    void Respawn();
    void Lose();
    void EnterCheckPoint(rc::GameObject& zone);
    void Finish(rc::Collider& zone);
    void Spark(const rc::Collision& collision);
    void Explosion(rc::GameObject& at);
    void Shatter(rc::GameObject& prop, const rc::Ref<rc::GameObject>& sound);
    static void PlaySource(const rc::Ref<rc::GameObject>& holder);
    float EffectsVolume() const;
    void ShowCoins();

    int coinsBanked_ = 0;   // of TotalCoins, how many the finish already put into "Coins"
    bool finished_ = false;
    bool doubled_ = false;
};

} // namespace game
