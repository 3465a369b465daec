/*
 * Runs the game's ads from the splash scene on: it gathers consent, starts the ad SDK once, hands
 * over to the scene in SceneName, and then keeps the banner, interstitial, rewarded and app-open
 * ads loaded, shown and replaced. One manager lives through all scenes, found through _instance
 * and marked by registered_. Each kind of ad has one slot that owns it: a load empties the slot,
 * the network's answer fills it, and the ad's events lead to the next load. Callbacks given to the
 * network hold a Ref and ask it again when they run, since the manager may be gone by then.
 */
#include "game/ads/ADManager.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "engine/core/SceneManager.h"
#include "engine/platform/Clock.h"

namespace game {

namespace {
std::string ResponseText(const std::optional<rc::AdResponse>& response) { return response ? response->ToString() : std::string(); }

// Shared by all four kinds of ad, so their payment lines differ only in the leading words. The
// value is printed as the network reports it, with no conversion of units.
std::string PaidText(const char* what, const rc::AdPaid& paid) {
    std::string line = what;
    line += " paid ";
    line += std::to_string(paid.value);
    line += ' ';
    line += paid.currencyCode;
    line += '.';
    return line;
}

// 1 -> "1", 2.5 -> "2.5": the shortest text that reads back as the same number.
std::string ShortestText(double value) {
    // The shortest round-trip form of a double needs at most 24 characters, so 32 are enough.
    // to_chars writes no terminating zero, which is why the string is built from the range up to
    // end. std::to_string would turn 2.5 into "2.500000", so it is only the fallback.
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, end) : std::to_string(value);
}

// A missing error leaves the prefix alone, so the line is still logged.
std::string WithError(const char* prefix, const std::optional<rc::AdError>& error) {
    std::string line = prefix;
    if (error) line += error->ToString();
    return line;
}
} // namespace

// Callers may come before the manager's Awake has run. In that case the search finds it and
// registers it here, and when Awake runs later it sees itself in _instance and takes neither of
// its two branches. Null means that the search found no manager either.
ADManager* ADManager::Instance(rc::Engine& engine) {
    if (ADManager* registered = _instance.get()) return registered;
    ADManager* found = engine.FindObjectOfType<ADManager>();
    if (!found) return nullptr;
    _instance = found;
    found->Keep();
    return found;
}

// Runs its body once per manager. registered_ also tells the run's manager from a later scene's
// copy: Start, OnApplicationPause and most of OnDestroy do nothing without it.
void ADManager::Keep() {
    if (registered_) return;
    registered_ = true;
    engine().DontDestroyOnLoad(&gameObject());
    // The small banner belongs to the main menu, which shows it at its start: leaving the menu
    // hides it, or it would cover the bottom of the next scene (the gameplay controls).
    rc::Ref<ADManager> self(this);
    // The listener is handed to the scene manager and never taken back here, so it holds a Ref and
    // tests it each time. The visible() test spares a needless hide and its log line on scene
    // changes where the banner is not up.
    engine().scenes().OnSceneSettings([self](const rc::SceneInfo&, const nlohmann::json&) {
        ADManager* m = self.get();
        if (m && m->_bannerViewSmall && m->_bannerViewSmall->visible()) m->HideAdmobSmallBanner();
    });
}

// Null in a run without an ad layer. The callers here test for that, and a new one must too.
rc::AdNetwork* ADManager::network() const { return rc::AdNetwork::Of(engine()); }

// Prefers the Clock service, so a run that installs its own clock also decides when an app-open ad
// expires. Without the service the system clock answers.
int64_t ADManager::ClockSeconds() const {
    if (const rc::Clock* clock = engine().Service<rc::Clock>()) return clock->UnixSeconds();
    return rc::SystemClock().UnixSeconds();
}

// ---- Start-up and consent ----

void ADManager::Awake() {
    isAdmobEvent = false;
    // The ad callbacks below change members and start coroutines without any lock, so they are
    // asked for on the main thread.
    if (rc::AdNetwork* ads = network()) ads->SetRaiseEventsOnMainThread(true);
    if (adSettings) {
        admobBannerID = adSettings->gpAdmobBannerID;
        admobBannerIDlarge = adSettings->gpAdmobBannerIDlarge;
        admobInterstitialID1 = adSettings->gpAdmobInterstitialID1;
        admobrewardedlID = adSettings->gpAdmobRewardedVideoID;
        admobappopenlID = adSettings->gpAdmobAppOpenID;
    } else {
        log().Error("ADManager: no ad settings (adSettings) on '" + gameObject().name + "'; ads load with empty unit identifiers");
    }
    // Three cases: no manager yet, so this one takes the place; this one was already registered by
    // Instance, so nothing is left to do; or another holds the place, and this whole game object
    // is destroyed, not just the component.
    if (!_instance) {
        _instance = this;
        Keep();
    } else if (_instance.get() != this) {
        // The run's manager came with the first scene; a later scene's copy takes no part.
        engine().Destroy(&gameObject());
    }
}

// A copy that lost its place in Awake also ends here. It must not clear an _instance that names
// another manager, and it stops at the registered_ test.
void ADManager::OnDestroy() {
    if (_instance.get() == this) _instance = nullptr;
    if (!registered_) return;
    // The manager owns its ads: none of them may call back into a manager that is gone.
    for (auto* banner : {&_bannerViewSmall, &_bannerViewrec})
        if (*banner) std::exchange(*banner, nullptr)->Destroy();
    // Each slot is emptied before Destroy is called, so anything that Destroy sets off finds no ad
    // in it.
    for (auto* ad : {&_interstitialAd, &_rewardedAd, &_appOpenAd})
        if (*ad) std::exchange(*ad, nullptr)->Destroy();
    rewardDone_ = nullptr;
}

// When consent already allows ads, the SDK starts now and its ads gain the time that gathering
// takes. Gathering is started in either case, because its outcome is what leads to the next scene.
void ADManager::Start() {
    if (!registered_) return;
    rc::AdNetwork* ads = network();
    if (ads && ads->consent().CanRequestAds()) InitializeAdmobSDK();
    InitializeGoogleMobileAdsConsent();
}

void ADManager::InitializeGoogleMobileAdsConsent() {
    log().Info("Google Mobile Ads gathering consent.");
    // Numbers each gathering so that a late answer can be told from the current one. If gathering
    // 4 is still open when ResetConsent starts 5, the answer to 4 finds gathering_ at 5 and is
    // dropped, and only the answer to 5 reaches ConsentGathered.
    const int64_t gathering = ++gathering_;
    rc::AdNetwork* ads = network();
    if (!ads) {
        // A run without an ad layer still moves on to the next scene.
        ConsentGathered(std::string("no ad network in this run"));
        return;
    }
    rc::Ref<ADManager> self(this);
    ads->consent().Gather([self, gathering](std::optional<std::string> error) {
        ADManager* manager = self.get();
        if (!manager || gathering != manager->gathering_) return;  // a reset started a newer one
        manager->ConsentGathered(std::move(error));
    });
}

// Every outcome hands over to SceneName, once per gathering: a "no" to ads, too, must not leave
// the player on the splash, and an error that still allows ads starts one hand-over, not two.
void ADManager::ConsentGathered(std::optional<std::string> error) {
    rc::AdNetwork* ads = network();
    if (error) {
        log().Error("Failed to gather consent with error: " + *error);
    } else if (ads) {
        log().Info("Google Mobile Ads consent updated: " + std::string(rc::ConsentStatusName(ads->consent().status())));
    }
    // Asked even after an error, since consent given earlier may still allow ads. The SDK is
    // started before the hand-over, so the app-open ad can load during the wait in LoadScene.
    if (ads && ads->consent().CanRequestAds()) InitializeAdmobSDK();
    StartHandOver();
}

void ADManager::StartHandOver() {
    // The first test stops a second hand-over for the same gathering. The second covers a
    // gathering that ends while an earlier countdown still runs: it starts none of its own, as
    // that countdown already leads to SceneName.
    if (handedOverFor_ == gathering_ || handOverRunning_) return;
    handedOverFor_ = gathering_;
    StartCoroutine(LoadScene());
}

// The SDK is started once in a run: a second request (consent already allowed ads at start and
// the gathering allowed them again) would load every ad a second time.
void ADManager::InitializeAdmobSDK() {
    rc::AdNetwork* ads = network();
    if (!ads || initRequested_) return;
    // Set when the start is requested, not when it succeeds, so a second request made before the
    // answer is refused too. A failed start does not clear it: initFailed_ then keeps CanShowAds
    // false for this manager. Without a network the flag stays unset.
    initRequested_ = true;
    rc::Ref<ADManager> self(this);
    ads->Initialize([self](std::optional<rc::AdStartStatus> status) {
        ADManager* manager = self.get();
        if (!manager) return;
        if (!status) {
            manager->initFailed_ = true;
            manager->log().Error("Google Mobile Ads initialization failed.");
            return;
        }
        manager->log().Info("Google Mobile Ads initialization complete.");
        // The small banner, interstitial and app-open ads are loaded ahead. The rewarded ad and
        // the medium rectangle are not: they wait for PrepareRewardedAd, LoadAdRECBANNER or a show
        // call that finds no rewarded ad.
        manager->LoadAdBannerSmall();
        manager->LoadADMOBINTERTIAL();
        manager->LoadAdAPPOPEN();
    });
}

// The new gathering has a new number, so its outcome hands over to SceneName again, even when the
// reset is made from a later scene, unless a hand-over is still running.
void ADManager::ResetConsent() {
    if (rc::AdNetwork* ads = network()) ads->consent().Reset();
    InitializeGoogleMobileAdsConsent();
}

// Gives 0 before the first hand-over, 1 once one has finished, and in between the part of the two
// waits that has passed. With half of kHandOverAdSeconds + kHandOverLoadSeconds spent it gives
// 0.5. The clamp covers a frame that lands past the end before the coroutine resumes.
float ADManager::HandOverShare() const {
    if (!handOverRunning_) return handedOverFor_ >= 0 ? 1.f : 0.f;
    const double spent = engine().time().realtimeSinceStartup - handOverStart_;
    return static_cast<float>(std::clamp(spent / (kHandOverAdSeconds + kHandOverLoadSeconds), 0.0, 1.0));
}

bool ADManager::ConsentFormShowing() const {
    const rc::AdNetwork* ads = network();
    return ads && ads->consent().formShowing();
}

// Both waits use real time, the same measure HandOverShare reads. The first gives the app-open ad
// a chance to load. If it has not, ShowAdAPPOPEN only logs and the hand-over goes on without it.
// The running flag falls before the scene name is tested, so a missing name does not leave the
// share stuck below 1.
rc::Routine ADManager::LoadScene() {
    handOverRunning_ = true;
    handOverStart_ = engine().time().realtimeSinceStartup;
    co_await rc::RealSeconds{kHandOverAdSeconds};
    ShowAdAPPOPEN();
    co_await rc::RealSeconds{kHandOverLoadSeconds};
    handOverRunning_ = false;
    if (SceneName.empty()) {
        log().Error("ADManager: no SceneName to hand over to; staying in '" + engine().scenes().GetActiveScene().name + "'");
        co_return;
    }
    engine().scenes().LoadScene(SceneName);
}

// Zeroing eventHold_ at the end matters: HoldAdmobEvent and ClearAdmobEventLater take a nonzero
// value for a countdown that is still running and would try to stop it.
rc::Routine ADManager::SetAdmobEvent() {
    co_await rc::RealSeconds{kEventHoldSeconds};
    isAdmobEvent = false;
    eventHold_ = 0;
}

// Set while our full-screen ad is up. A hold still counting down from an earlier close would
// clear the flag under the new ad, so it stops.
void ADManager::HoldAdmobEvent() {
    if (eventHold_) StopCoroutine(std::exchange(eventHold_, 0));
    isAdmobEvent = true;
}

// A running countdown is replaced, not joined, so the full kEventHoldSeconds count from the latest
// call and no older coroutine can clear the flag early.
void ADManager::ClearAdmobEventLater() {
    if (eventHold_) StopCoroutine(eventHold_);
    eventHold_ = StartCoroutine(SetAdmobEvent());
}

// Acts on the return to the app, not on leaving it. A full-screen ad can itself pause and resume
// the app. isAdmobEvent stays set from before an interstitial or rewarded ad opens until
// kEventHoldSeconds after it closes, so that return does not bring up an app-open ad on top.
void ADManager::OnApplicationPause(bool paused) {
    if (!registered_ || paused) return;
    if (!isAdmobEvent) ShowAdAPPOPEN();
}

// True says that asking for ads makes sense, not that one is loaded. It can be true before the SDK
// has finished starting, since only a reported failure counts against it.
bool ADManager::CanShowAds() const {
    rc::AdNetwork* ads = network();
    return ads && !initFailed_ && ads->consent().CanRequestAds();
}

// ---- Banners ----

void ADManager::ListenToBanner(rc::BannerAd& banner) {
    rc::Ref<ADManager> self(this);
    // A plain pointer is enough, because the handler that uses it is stored in the banner itself.
    // A shared_ptr there would make the banner keep itself alive. The handlers are assigned, so
    // listening again replaces the earlier ones and does not double the log lines.
    rc::BannerAd* view = &banner;
    auto logInfo = [self](std::string line) {
        if (ADManager* m = self.get()) m->log().Info(line);
    };
    banner.events.onLoaded = [self, view] {
        if (ADManager* m = self.get()) m->log().Info("Banner view loaded an ad with response : " + ResponseText(view->responseInfo()));
    };
    banner.events.onLoadFailed = [self](const rc::AdError& error) {
        if (ADManager* m = self.get()) m->log().Error("Banner view failed to load an ad with error : " + error.ToString());
    };
    banner.events.onPaid = [logInfo](const rc::AdPaid& paid) { logInfo(PaidText("Banner view", paid)); };
    banner.events.onImpression = [logInfo] { logInfo("Banner view recorded an impression."); };
    banner.events.onClicked = [logInfo] { logInfo("Banner view was clicked."); };
    banner.events.onOpened = [logInfo] { logInfo("Banner view full screen content opened."); };
    banner.events.onClosed = [logInfo] { logInfo("Banner view full screen content closed."); };
}

// Both banners (the small one and the medium rectangle) go through the same steps, with the
// same log lines; only their slot, unit and place differ.
void ADManager::CreateBanner(std::shared_ptr<rc::BannerAd>& slot, const std::string& unit, rc::AdSize size, rc::AdPosition position) {
    log().Info("Creating banner view.");
    // The old banner goes before the network is looked up, so without a network the slot ends up
    // empty. LoadBanner relies on that.
    if (slot) DestroyBanner(slot);
    rc::AdNetwork* ads = network();
    if (!ads) return;
    slot = ads->CreateBanner(unit, size, position);
    ListenToBanner(*slot);
    // A banner starts hidden and appears only when one of the show methods asks for it.
    slot->Hide();
    log().Info("Banner view created.");
}

void ADManager::DestroyBanner(std::shared_ptr<rc::BannerAd>& slot) {
    if (!slot) return;
    log().Info("Destroying banner view.");
    std::exchange(slot, nullptr)->Destroy();
}

// The create argument must be the method that fills this same slot. The slot is tested again after
// it, since it stays empty when there is no network.
void ADManager::LoadBanner(std::shared_ptr<rc::BannerAd>& slot, void (ADManager::*create)()) {
    if (!slot) (this->*create)();
    if (!slot) return;
    log().Info("Loading banner ad.");
    slot->Load(rc::AdRequest{});
    // Loading must not bring the banner on screen by itself, so it is hidden again. This also
    // means that reloading a visible banner hides it until the next show call.
    slot->Hide();
}

// With an empty slot nothing happens and nothing is loaded, so a banner must have been loaded or
// created before.
void ADManager::ShowBanner(const std::shared_ptr<rc::BannerAd>& slot) {
    if (!slot) return;
    log().Info("Showing banner view.");
    slot->Show();
}

void ADManager::HideBanner(const std::shared_ptr<rc::BannerAd>& slot) {
    if (!slot) return;
    log().Info("Hiding banner view.");
    slot->Hide();
}

// The small banner's methods only bind the shared steps to its slot, unit, size and place. They
// take no arguments, so Register can offer them as operations.
void ADManager::CreateBannerView() { CreateBanner(_bannerViewSmall, admobBannerID, rc::AdSize::Banner, rc::AdPosition::Bottom); }
void ADManager::DestroyAdBANNER() { DestroyBanner(_bannerViewSmall); }
void ADManager::ListenToAdEventsSMALLBANNER() {
    if (_bannerViewSmall) ListenToBanner(*_bannerViewSmall);
}
void ADManager::LoadAdBannerSmall() { LoadBanner(_bannerViewSmall, &ADManager::CreateBannerView); }
void ADManager::ShowAdmobSmallBanner() { ShowBanner(_bannerViewSmall); }
void ADManager::HideAdmobSmallBanner() { HideBanner(_bannerViewSmall); }

void ADManager::CreateBannerViewREC() {
    CreateBanner(_bannerViewrec, admobBannerIDlarge, rc::AdSize::MediumRectangle, rc::AdPosition::BottomLeft);
}
void ADManager::DestroyAdRECBANNER() { DestroyBanner(_bannerViewrec); }
void ADManager::ListenToAdEventsRECBANNER() {
    if (_bannerViewrec) ListenToBanner(*_bannerViewrec);
}
void ADManager::LoadAdRECBANNER() { LoadBanner(_bannerViewrec, &ADManager::CreateBannerViewREC); }
void ADManager::ShowAdmobRECBanner() { ShowBanner(_bannerViewrec); }
void ADManager::HideAdmobRECBanner() { HideBanner(_bannerViewrec); }

// ---- Interstitial ----

void ADManager::LoadADMOBINTERTIAL() {
    // The current ad is given up before the new one is asked for, so until the answer comes there
    // is no interstitial to show.
    if (_interstitialAd) DestroyAdMOBINTERTIAL();
    log().Info("Loading admob interstitial ad Process.");
    rc::AdNetwork* ads = network();
    if (!ads) return;
    rc::Ref<ADManager> self(this);
    ads->LoadInterstitial(admobInterstitialID1, rc::AdRequest{}, [self](std::shared_ptr<rc::FullScreenAd> ad, std::optional<rc::AdError> error) {
        ADManager* m = self.get();
        if (!m) {
            // With the manager gone no slot will take this ad, so the callback has to destroy it.
            // The rewarded and app-open loads do the same.
            if (ad) ad->Destroy();
            return;
        }
        // A failed load is not repeated here. The next ShowAdMOBINTERRIAL finds the slot empty and
        // asks again.
        if (error) return m->log().Info(" admobInterstitial ad failed to load an ad with error : " + error->ToString());
        if (!ad) return m->log().Info("admob Unexpected error: Interstitial load event fired with null ad and null error.");
        m->log().Info(" admob Interstitial ad loaded with response");
        m->StoreInterstitial(std::move(ad));
    });
}

// Two loads in flight answer one after the other; the earlier ad is destroyed, not dropped.
void ADManager::StoreInterstitial(std::shared_ptr<rc::FullScreenAd> ad) {
    // The comparison matters if the same ad is delivered twice: without it the ad would be
    // destroyed and then stored.
    if (_interstitialAd && _interstitialAd != ad) DestroyAdMOBINTERTIAL();
    _interstitialAd = std::move(ad);
    RegisterEventHandlersIntertial(*_interstitialAd);
}

void ADManager::ShowAdMOBINTERRIAL() {
    if (_interstitialAd && _interstitialAd->CanShow()) {
        // The flag goes up before Show, so a pause and resume caused by the ad opening already
        // finds it set.
        HoldAdmobEvent();
        log().Info("Showing admob interstitial ad.");
        _interstitialAd->Show();
        return;
    }
    // Not ready means nothing is shown this time. An ad that is present but can no longer be shown
    // is destroyed by this load and replaced for the next call.
    LoadADMOBINTERTIAL();
}

void ADManager::DestroyAdMOBINTERTIAL() {
    if (!_interstitialAd) return;
    log().Info("Destroying admob  interstitial ad.");
    std::exchange(_interstitialAd, nullptr)->Destroy();
}

void ADManager::RegisterEventHandlersIntertial(rc::FullScreenAd& ad) {
    rc::Ref<ADManager> self(this);
    auto info = [self](std::string line) {
        if (ADManager* m = self.get()) m->log().Info(line);
    };
    ad.events.onPaid = [info](const rc::AdPaid& paid) { info(PaidText("Interstitial ad", paid)); };
    ad.events.onImpression = [info] { info("Interstitial ad recorded an impression."); };
    ad.events.onClicked = [info] { info("Interstitial ad was clicked."); };
    ad.events.onOpened = [info] { info("Interstitial ad full screen content opened."); };
    ad.events.onClosed = [self] {
        ADManager* m = self.get();
        if (!m) return;
        m->ClearAdmobEventLater();
        // This load destroys the very ad whose handler is running and empties its slot. The
        // captured self lives in that handler, so the lines after it use only the local m. The
        // rewarded and app-open handlers keep to the same rule.
        m->LoadADMOBINTERTIAL();
        m->log().Info("Interstitial ad full screen content closed.");
    };
    ad.events.onFailedToOpen = [self](const rc::AdError& error) {
        ADManager* m = self.get();
        if (!m) return;
        m->log().Error(WithError("Interstitial ad failed to open full screen content with error : ", error));
        // Nothing is on screen, so the flag that holds back the app-open ad goes as after a close.
        m->ClearAdmobEventLater();
    };
}

// ---- Rewarded ----

void ADManager::LoadAdmobRewardedAd() {
    if (_rewardedAd) DestroyAd();
    log().Info("Loading rewarded ad.");
    rc::AdNetwork* ads = network();
    if (!ads) return;
    // Counts the loads still unanswered, raised before the request so that an immediate answer
    // lowers it from the right value. With two in flight it stands at 2, and PrepareRewardedAd
    // holds off until both answers have brought it back to 0.
    ++rewardedLoads_;
    rc::Ref<ADManager> self(this);
    ads->LoadRewarded(admobrewardedlID, rc::AdRequest{}, [self](std::shared_ptr<rc::FullScreenAd> ad, std::optional<rc::AdError> error) {
        ADManager* m = self.get();
        if (!m) {
            if (ad) ad->Destroy();
            return;
        }
        --m->rewardedLoads_;
        if (error) return m->log().Error("Rewarded ad failed to load an ad with error : " + error->ToString());
        if (!ad) return m->log().Error("Unexpected error: Rewarded load event fired with null ad and null error.");
        m->log().Info("Rewarded ad loaded with response : " + ResponseText(ad->responseInfo()));
        m->StoreRewarded(std::move(ad));
    });
}

void ADManager::StoreRewarded(std::shared_ptr<rc::FullScreenAd> ad) {
    if (_rewardedAd && _rewardedAd != ad) DestroyAd();
    _rewardedAd = std::move(ad);
    RegisterEventHandlers(*_rewardedAd);
}

// May be called repeatedly, by a panel that offers a reward for example: an ad in the slot or a
// load in flight makes it return at once.
void ADManager::PrepareRewardedAd() {
    if (_rewardedAd || rewardedLoads_ > 0 || !CanShowAds()) return;
    LoadAdmobRewardedAd();
}

void ADManager::ShowAdmobRewardedAd() { ShowRewarded(nullptr); }

void ADManager::ShowAdmobRewardedAd(RewardDone done) { ShowRewarded(std::move(done)); }

void ADManager::ShowRewarded(RewardDone done) {
    if (_rewardedAd && _rewardedAd->CanShow()) {
        // A control still waiting on an earlier ad hears that it was not watched.
        FinishReward(RewardOutcome::NotWatched);
        HoldAdmobEvent();
        log().Info("Showing rewarded ad.");
        // The callback and the cleared flag are in place before Show, so an ad that closes or
        // fails at once reports to its own caller.
        rewardDone_ = std::move(done);
        rewardEarned_ = false;
        rc::Ref<ADManager> self(this);
        _rewardedAd->Show([self](const rc::AdReward& reward) {
            ADManager* m = self.get();
            if (!m) return;
            m->log().Info("Rewarded ad granted a reward: " + ShortestText(reward.amount) + " " + reward.type);
            // Earning is only noted here. The caller hears of it from the closed event, when the
            // ad is off the screen.
            m->rewardEarned_ = true;
        });
        return;
    }
    // The load is requested before the caller is told NotReady. That caller is answered at once
    // and not stored, so a callback waiting on an earlier ad stays untouched.
    LoadAdmobRewardedAd();
    log().Error("Admob Rewarded ad is not ready yet.");
    if (done) done(RewardOutcome::NotReady);
}

// The waiting control hears once; it may start another ad from its handler.
void ADManager::FinishReward(RewardOutcome outcome) {
    if (!rewardDone_) return;
    // Emptied before the call, so a callback that shows another ad can store its own successor,
    // and nothing here clears it afterwards.
    RewardDone done = std::exchange(rewardDone_, nullptr);
    done(outcome);
}

// Touches the rewarded ad only. A waiting callback stays in rewardDone_ and is not answered here.
void ADManager::DestroyAd() {
    if (!_rewardedAd) return;
    log().Info("Destroying rewarded ad.");
    std::exchange(_rewardedAd, nullptr)->Destroy();
}

void ADManager::RegisterEventHandlers(rc::FullScreenAd& ad) {
    rc::Ref<ADManager> self(this);
    auto info = [self](std::string line) {
        if (ADManager* m = self.get()) m->log().Info(line);
    };
    ad.events.onPaid = [info](const rc::AdPaid& paid) { info(PaidText("Rewarded ad", paid)); };
    ad.events.onImpression = [info] { info("Rewarded ad recorded an impression."); };
    ad.events.onClicked = [info] { info("Rewarded ad was clicked."); };
    ad.events.onOpened = [info] { info("Rewarded ad full screen content opened."); };
    ad.events.onClosed = [self] {
        ADManager* m = self.get();
        if (!m) return;
        m->ClearAdmobEventLater();
        m->LoadAdmobRewardedAd();
        m->log().Info("Rewarded ad full screen content closed.");
        // Last in the handler, as the callback may call back into the manager, which by now has
        // the hold counting down and the next load requested. The exchange reads the flag and
        // clears it: a reward noted before the close gives Earned, otherwise NotWatched.
        m->FinishReward(std::exchange(m->rewardEarned_, false) ? RewardOutcome::Earned : RewardOutcome::NotWatched);
    };
    ad.events.onFailedToOpen = [self](const rc::AdError& error) {
        ADManager* m = self.get();
        if (!m) return;
        m->log().Error(WithError("Rewarded ad failed to open full screen content with error : ", error));
        m->ClearAdmobEventLater();
        // Cleared so that a reward noted for this ad cannot count for the next one.
        m->rewardEarned_ = false;
        m->FinishReward(RewardOutcome::NotWatched);
    };
}

// ---- App-open ----

void ADManager::LoadAdAPPOPEN() {
    if (_appOpenAd) DestroyAdAPPOPEN();
    log().Info("Loading app open ad Tarvik.");
    rc::AdNetwork* ads = network();
    if (!ads) return;
    rc::Ref<ADManager> self(this);
    ads->LoadAppOpen(admobappopenlID, rc::AdRequest{}, [self](std::shared_ptr<rc::FullScreenAd> ad, std::optional<rc::AdError> error) {
        ADManager* m = self.get();
        if (!m) {
            if (ad) ad->Destroy();
            return;
        }
        if (error) return m->log().Error("App open ad failed to load an ad with error : " + error->ToString());
        if (!ad) return m->log().Error("Unexpected error: App open ad load event fired with  null ad and null error.");
        m->log().Info("App open ad loaded with response : " + ResponseText(ad->responseInfo()));
        m->StoreAppOpen(std::move(ad));
    });
}

void ADManager::StoreAppOpen(std::shared_ptr<rc::FullScreenAd> ad) {
    if (_appOpenAd && _appOpenAd != ad) DestroyAdAPPOPEN();
    _appOpenAd = std::move(ad);
    // The age counts from the ad's arrival, not from the request. An ad stored at clock second
    // 1000 is refused from 1000 + TIMEOUT on, that second included, as appOpenExpired compares
    // with >=.
    _expireTime = ClockSeconds() + TIMEOUT;
    RegisterEventHandlersAPPOPEN(*_appOpenAd);
}

// Past our four hours, or past what the network itself keeps an ad for.
bool ADManager::appOpenExpired() const { return _appOpenAd && (ClockSeconds() >= _expireTime || _appOpenAd->expired()); }

// An app-open ad older than TIMEOUT is refused and replaced, as one not yet loaded: showing a
// stale ad would only fail at the network.
void ADManager::ShowAdAPPOPEN() {
    // Tested before the empty slot, and the only case here that asks for a new ad. The load
    // destroys the stale one, and nothing is shown this time.
    if (appOpenExpired()) {
        LoadAdAPPOPEN();
        log().Error("App open ad is not ready yet.");
        return;
    }
    if (!_appOpenAd) {
        log().Error("App open ad is not ready yet.");
        return;
    }
    log().Info("Showing app open ad.");
    _appOpenAd->Show();
}

void ADManager::DestroyAdAPPOPEN() {
    if (!_appOpenAd) return;
    log().Info("Destroying app open ad.");
    std::exchange(_appOpenAd, nullptr)->Destroy();
}

void ADManager::RegisterEventHandlersAPPOPEN(rc::FullScreenAd& ad) {
    rc::Ref<ADManager> self(this);
    auto info = [self](std::string line) {
        if (ADManager* m = self.get()) m->log().Info(line);
    };
    ad.events.onPaid = [info](const rc::AdPaid& paid) { info(PaidText("App open ad", paid)); };
    ad.events.onImpression = [info] { info("App open ad recorded an impression."); };
    ad.events.onClicked = [info] { info("App open ad was clicked."); };
    ad.events.onOpened = [info] { info("App open ad full screen content opened."); };
    ad.events.onClosed = [self] {
        ADManager* m = self.get();
        if (!m) return;
        m->log().Info("App open ad full screen content closed.");
        // Loads the next ad at once, so it can be ready when the player next returns to the app.
        m->LoadAdAPPOPEN();
    };
    ad.events.onFailedToOpen = [self](const rc::AdError& error) {
        if (ADManager* m = self.get()) m->log().Error(WithError("App open ad failed to open full screen content with error : ", error));
    };
}

// The strings are the names content uses, so they must stay as they are even if a method is
// renamed. ShowAdmobRewardedAd has two overloads, and the cast picks the one without arguments;
// the other takes a callback and is for code only. The ad unit identifiers are no fields here, as
// Awake copies them from adSettings.
void ADManager::Register(rc::TypeRegistry& types) {
    types.Add<ADManager>("ADManager")
        .Field("adSettings", &ADManager::adSettings)
        .Field("SceneName", &ADManager::SceneName)
        .Op("InitializeGoogleMobileAdsConsent", &ADManager::InitializeGoogleMobileAdsConsent)
        .Op("InitializeAdmobSDK", &ADManager::InitializeAdmobSDK)
        .Op("ResetConsent", &ADManager::ResetConsent)
        .Op("CreateBannerView", &ADManager::CreateBannerView)
        .Op("DestroyAdBANNER", &ADManager::DestroyAdBANNER)
        .Op("ListenToAdEventsSMALLBANNER", &ADManager::ListenToAdEventsSMALLBANNER)
        .Op("LoadAdBannerSmall", &ADManager::LoadAdBannerSmall)
        .Op("ShowAdmobSmallBanner", &ADManager::ShowAdmobSmallBanner)
        .Op("HideAdmobSmallBanner", &ADManager::HideAdmobSmallBanner)
        .Op("CreateBannerViewREC", &ADManager::CreateBannerViewREC)
        .Op("DestroyAdRECBANNER", &ADManager::DestroyAdRECBANNER)
        .Op("ListenToAdEventsRECBANNER", &ADManager::ListenToAdEventsRECBANNER)
        .Op("LoadAdRECBANNER", &ADManager::LoadAdRECBANNER)
        .Op("ShowAdmobRECBanner", &ADManager::ShowAdmobRECBanner)
        .Op("HideAdmobRECBanner", &ADManager::HideAdmobRECBanner)
        .Op("LoadADMOBINTERTIAL", &ADManager::LoadADMOBINTERTIAL)
        .Op("ShowAdMOBINTERRIAL", &ADManager::ShowAdMOBINTERRIAL)
        .Op("DestroyAdMOBINTERTIAL", &ADManager::DestroyAdMOBINTERTIAL)
        .Op("LoadAdmobRewardedAd", &ADManager::LoadAdmobRewardedAd)
        .Op("ShowAdmobRewardedAd", static_cast<void (ADManager::*)()>(&ADManager::ShowAdmobRewardedAd))
        .Op("DestroyAd", &ADManager::DestroyAd)
        .Op("LoadAdAPPOPEN", &ADManager::LoadAdAPPOPEN)
        .Op("ShowAdAPPOPEN", &ADManager::ShowAdAPPOPEN)
        .Op("DestroyAdAPPOPEN", &ADManager::DestroyAdAPPOPEN);
}

} // namespace game
