#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ads/AdConsent.h"
#include "engine/ads/AdProfile.h"
#include "engine/ads/AdTypes.h"
#include "engine/ads/BannerAd.h"
#include "engine/ads/FullScreenAd.h"
#include "engine/core/EngineSystem.h"

namespace rc {

class AdOverlay;
class Engine;

// The simulated advertising network: initialisation, loads of every format, the consent
// component and the ads on screen, answering as its profile says.
//
// Every callback and event is raised from the engine's frame (BeginFrame, after the input poll)
// at the first frame whose real time (Time::realtimeSinceStartup) has reached its due time, and
// never in the frame that asked for it: a load's answer never runs inside the load call. Real
// time runs on while the game's time scale is 0.
class AdNetwork : public EngineSystem {
public:
    using StartCallback = std::function<void(std::optional<AdStartStatus> status)>;  // none: failed
    using FullScreenLoadCallback = std::function<void(std::shared_ptr<FullScreenAd> ad, std::optional<AdError> error)>;

    explicit AdNetwork(Engine& engine, AdProfile profile = {});
    ~AdNetwork() override;
    AdNetwork(const AdNetwork&) = delete;
    AdNetwork& operator=(const AdNetwork&) = delete;

    // The engine's network, or none when the run has no ad layer.
    static AdNetwork* Of(Engine& engine);

    // Asks for every event on the main thread. This network always raises them from the
    // engine's frame; the setting is kept so a port to a real network can honour it.
    void SetRaiseEventsOnMainThread(bool on) { eventsOnMainThread_ = on; }
    bool raisesEventsOnMainThread() const { return eventsOnMainThread_; }

    // Starts the network; done gets a status, or none when the profile makes it fail.
    // A second call while it runs, or after it succeeded, answers done the same way.
    void Initialize(StartCallback done);
    bool initialized() const { return initialized_; }

    AdConsent& consent() { return consent_; }
    const AdConsent& consent() const { return consent_; }

    // Loads a full-screen ad (not AdFormat::Banner); done gets the ad or the load error.
    void LoadFullScreen(AdFormat format, std::string_view adUnitId, const AdRequest& request, FullScreenLoadCallback done);
    void LoadInterstitial(std::string_view adUnitId, const AdRequest& request, FullScreenLoadCallback done) {
        LoadFullScreen(AdFormat::Interstitial, adUnitId, request, std::move(done));
    }
    void LoadRewarded(std::string_view adUnitId, const AdRequest& request, FullScreenLoadCallback done) {
        LoadFullScreen(AdFormat::Rewarded, adUnitId, request, std::move(done));
    }
    void LoadAppOpen(std::string_view adUnitId, const AdRequest& request, FullScreenLoadCallback done) {
        LoadFullScreen(AdFormat::AppOpen, adUnitId, request, std::move(done));
    }
    // A banner view, hidden and empty.
    std::shared_ptr<BannerAd> CreateBanner(std::string_view adUnitId, AdSize size, AdPosition position);

    const AdProfile& profile() const { return profile_; }
    void SetProfile(AdProfile profile) { profile_ = std::move(profile); }
    // Whether the device reaches the network; unset: the engine's Reachability service (none
    // reads as reachable). Offline loads fail with a network error.
    std::function<bool()> reachable;
    // Desktop: a required consent form waits for the player instead of the profile's answer.
    bool interactive = false;

    // What is on screen, for front ends, scenario steps and tests.
    const FullScreenAd* showing() const { return showing_.get(); }
    double showingSeconds() const;  // real seconds the full-screen ad has been up
    bool showingClosable() const;   // its minimum time has passed
    bool showingWatched() const;    // a rewarded ad played to its end
    // Closes the full-screen ad as the player does; watchToEnd first plays a rewarded ad to its
    // end (its reward is granted). False when nothing shows.
    bool CloseShowing(bool watchToEnd = false);
    bool ClickShowing();  // the player taps the ad itself
    std::vector<const BannerAd*> visibleBanners() const;
    // The same into a caller's list (cleared first), for per-frame use that keeps it.
    void CollectVisibleBanners(std::vector<const BannerAd*>& out) const;
    bool ClickBanner(const BannerAd* banner);  // compared by address only: it may be gone

    // EngineSystem
    void BeginFrame(Engine& engine) override;
    void Render(Engine& engine) override;
    void ApplicationPause(Engine& engine, bool paused) override;
    bool inBackground() const { return inBackground_; }

    Engine& engine() const { return engine_; }
    double now() const;         // real seconds since start
    double wallSeconds() const; // the engine's clock (UnixSeconds), else real time

    // Called by the ads and the consent component.
    void Schedule(double delaySeconds, std::function<void()> fire);
    void LoadBanner(BannerAd& banner);
    void ShowFullScreen(FullScreenAd& ad);
    void Forget(const FullScreenAd& ad);  // destroyed: off screen, events dropped
    void StartConsent(int64_t serial);
    bool CanShow(const FullScreenAd& ad) const;

private:
    struct Pending {
        double due = 0;
        int64_t frame = 0;    // the frame that scheduled it; it fires in a later one
        int64_t order = 0;
        std::function<void()> fire;
    };
    bool Reachable() const;
    std::optional<AdError> RefusalFor(AdFormat format) const;  // why a load cannot be served now
    void RunDue();
    std::shared_ptr<FullScreenAd> Find(const FullScreenAd& ad) const;
    void Close(bool rewardFirst);
    AdResponse NextResponse();

    Engine& engine_;
    AdProfile profile_;
    AdConsent consent_;
    bool eventsOnMainThread_ = false;
    bool initialized_ = false;
    bool initializing_ = false;
    std::vector<StartCallback> startWaiting_;
    std::vector<Pending> pending_;
    std::vector<Pending> due_;  // scratch of RunDue
    int64_t nextOrder_ = 0;
    int64_t nextId_ = 1;
    std::vector<std::weak_ptr<FullScreenAd>> fullScreenAds_;
    std::vector<std::weak_ptr<BannerAd>> banners_;
    std::shared_ptr<FullScreenAd> showing_;
    double shownAt_ = 0;
    bool rewardGranted_ = false;
    bool inBackground_ = false;
    std::unique_ptr<AdOverlay> overlay_;
};

} // namespace rc
