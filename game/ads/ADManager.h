#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/ads/Ads.h"
#include "engine/core/Core.h"
#include "game/ads/AdSetting.h"

namespace game {

// How a rewarded ad asked for by a reward control ended.
enum class RewardOutcome {
    Earned,      // watched to its end
    NotWatched,  // closed early, or it failed to open
    NotReady,    // no ad to show now (a load has been started)
};

// The one ad manager of the run: consent, the ad SDK's start, the hand-over from the start-up
// scene, banners, full-screen ads and the app-open ad on return from the background. It lives
// in the start-up scene and survives every later load; callers reach it through Instance.
class ADManager : public rc::Behaviour {
public:
    using RewardDone = std::function<void(RewardOutcome)>;

    static inline rc::Ref<ADManager> _instance;
    // The registered manager; else the first one in the loaded scenes, registered and kept
    // across loads; else none (a run started in another scene), which callers skip.
    static ADManager* Instance(rc::Engine& engine);

    std::shared_ptr<const AdSetting> adSettings;  // = none  must be set in the scene
    std::string admobBannerID, admobBannerIDlarge, admobInterstitialID1, admobrewardedlID, admobappopenlID;  // copied from adSettings
    bool isAdmobEvent = false;   // a full-screen ad of ours is up, or closed less than 3 s ago
    std::string SceneName;       // = ""  the scene loaded after consent

    std::shared_ptr<rc::BannerAd> _bannerViewSmall, _bannerViewrec;
    std::shared_ptr<rc::FullScreenAd> _interstitialAd, _rewardedAd, _appOpenAd;
    static constexpr int64_t TIMEOUT = 4 * 60 * 60;  // seconds an app-open ad stays fresh
    int64_t _expireTime = 0;                         // clock seconds: last app-open load + TIMEOUT

    static constexpr double kHandOverAdSeconds = 3;  // real seconds from consent to the app-open ad
    static constexpr double kHandOverLoadSeconds = 2;  // then to the next scene
    static constexpr double kEventHoldSeconds = 3;  // isAdmobEvent stays set after a close

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    // Start-up and consent
    void InitializeGoogleMobileAdsConsent();
    void InitializeAdmobSDK();
    void ResetConsent();
    rc::Routine LoadScene();
    rc::Routine SetAdmobEvent();

    // Banners
    void CreateBannerView();
    void DestroyAdBANNER();
    void ListenToAdEventsSMALLBANNER();
    void LoadAdBannerSmall();
    void ShowAdmobSmallBanner();
    void HideAdmobSmallBanner();
    void CreateBannerViewREC();
    void DestroyAdRECBANNER();
    void ListenToAdEventsRECBANNER();
    void LoadAdRECBANNER();
    void ShowAdmobRECBanner();
    void HideAdmobRECBanner();

    // Full-screen ads
    void LoadADMOBINTERTIAL();
    void ShowAdMOBINTERRIAL();
    void DestroyAdMOBINTERTIAL();
    void RegisterEventHandlersIntertial(rc::FullScreenAd& ad);
    void LoadAdmobRewardedAd();
    void ShowAdmobRewardedAd();
    // As above, and done hears once how it ended: the outcome a reward control grants on.
    void ShowAdmobRewardedAd(RewardDone done);
    void DestroyAd();
    void RegisterEventHandlers(rc::FullScreenAd& ad);
    void LoadAdAPPOPEN();
    void ShowAdAPPOPEN();
    void DestroyAdAPPOPEN();
    void RegisterEventHandlersAPPOPEN(rc::FullScreenAd& ad);

    // Whether this run may show ads at all: consent allows requests and the SDK has not failed
    // to start. Reward controls grant without an ad when it is false.
    bool CanShowAds() const;
    // Loads a rewarded ad unless one is held or on its way, so an offer on screen finds one.
    void PrepareRewardedAd();
    bool appOpenExpired() const;
    // How far the hand-over to SceneName has come: 0 until one starts, rising with real time to
    // 1 when the next scene loads, and 1 once one has run.
    float HandOverShare() const;
    // The consent form is on screen, waiting for the player's answer.
    bool ConsentFormShowing() const;

    static void Register(rc::TypeRegistry& types);

private:
    void Keep();
    rc::AdNetwork* network() const;
    rc::Log& log() const { return engine().log(); }
    int64_t ClockSeconds() const;
    void ConsentGathered(std::optional<std::string> error);
    void StartHandOver();
    void HoldAdmobEvent();
    void ClearAdmobEventLater();
    void ShowRewarded(RewardDone done);
    void FinishReward(RewardOutcome outcome);
    void ListenToBanner(rc::BannerAd& banner);
    void CreateBanner(std::shared_ptr<rc::BannerAd>& slot, const std::string& unit, rc::AdSize size, rc::AdPosition position);
    void DestroyBanner(std::shared_ptr<rc::BannerAd>& slot);
    void LoadBanner(std::shared_ptr<rc::BannerAd>& slot, void (ADManager::*create)());
    void ShowBanner(const std::shared_ptr<rc::BannerAd>& slot);
    void HideBanner(const std::shared_ptr<rc::BannerAd>& slot);
    void StoreInterstitial(std::shared_ptr<rc::FullScreenAd> ad);
    void StoreRewarded(std::shared_ptr<rc::FullScreenAd> ad);
    void StoreAppOpen(std::shared_ptr<rc::FullScreenAd> ad);

    bool registered_ = false;       // this is the run's manager (a duplicate destroys itself)
    bool initRequested_ = false;    // one initialisation per run
    bool initFailed_ = false;
    bool handOverRunning_ = false;  // one hand-over at a time
    double handOverStart_ = 0;      // real seconds since start when the running hand-over began
    int64_t gathering_ = 0;         // consent gatherings started
    int64_t handedOverFor_ = -1;    // the gathering whose outcome started a hand-over
    int rewardedLoads_ = 0;         // rewarded loads on their way
    rc::RoutineId eventHold_ = 0;   // the running SetAdmobEvent, stopped when another ad shows
    RewardDone rewardDone_;         // the reward control waiting on the rewarded ad on screen
    bool rewardEarned_ = false;
};

} // namespace game
