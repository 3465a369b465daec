/*
 * Simulates an ad network inside the engine: loads, shows, clicks and consent requests become
 * timed callbacks whose outcomes come from an AdProfile. Requests put closures into pending_
 * through Schedule, and BeginFrame fires the due ones through RunDue, so the game's callbacks run
 * from there and not inside the call that asked for them. Closures about an existing ad, banner or
 * consent gathering hold a weak pointer or a serial number and check it when they fire, which
 * drops answers that no longer apply. The full-screen ad on screen is owned by showing_, while the
 * lists of ads and banners hold weak pointers.
 */
#include "engine/ads/AdNetwork.h"

#include <algorithm>
#include <iterator>

#include "engine/ads/AdOverlay.h"
#include "engine/core/Engine.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Reachability.h"

namespace rc {

namespace {

AdError Refusal(int code, std::string message) { return AdError{code, std::move(message)}; }

} // namespace

AdNetwork::AdNetwork(Engine& engine, AdProfile profile)
    : engine_(engine), profile_(std::move(profile)), consent_(*this), overlay_(std::make_unique<AdOverlay>()) {}

AdNetwork::~AdNetwork() {
    // Ads the game still holds outlive the network: they go quiet instead of dangling.
    for (auto& weak : fullScreenAds_)
        if (auto ad = weak.lock()) ad->network_ = nullptr;
    for (auto& weak : banners_)
        if (auto banner = weak.lock()) banner->network_ = nullptr;
}

AdNetwork* AdNetwork::Of(Engine& engine) { return engine.Service<AdNetwork>(); }

double AdNetwork::now() const { return engine_.time().realtimeSinceStartup; }

// Used for ad expiry, in Unix seconds. Without a Clock service it falls back to the engine's own
// time, which has a different origin, so the two must not be mixed.
double AdNetwork::wallSeconds() const {
    if (const Clock* clock = engine_.Service<Clock>()) return static_cast<double>(clock->UnixSeconds());
    return now();
}

// The reachable function, when set, overrides the engine's own answer.
bool AdNetwork::Reachable() const { return reachable ? reachable() : Reachability::Reachable(engine_); }

void AdNetwork::Schedule(double delaySeconds, std::function<void()> fire) {
    // The frame number holds a zero delay back to the next frame, and the order number breaks
    // ties. Scheduled at 10.0 s in frame 600 with no delay, a closure is due at 10.0 but fires in
    // frame 601 at the earliest. Negative delays count as zero.
    pending_.push_back({now() + std::max(0.0, delaySeconds), engine_.time().frameCount, nextOrder_++, std::move(fire)});
}

void AdNetwork::Initialize(StartCallback done) {
    startWaiting_.push_back(std::move(done));
    // Callers that arrive during a start join the list and share its one outcome. Once the network
    // is up, a further call still answers through Schedule, just without the latency.
    if (initializing_) return;
    initializing_ = true;
    double latency = initialized_ ? 0 : profile_.initLatencySeconds;
    Schedule(latency, [this] {
        initializing_ = false;
        std::optional<AdStartStatus> status;
        // On failure the callbacks get an empty status and initialized_ stays false, so a later
        // call tries again with the full latency.
        if (initialized_ || profile_.initializes) {
            initialized_ = true;
            status = AdStartStatus{profile_.name, profile_.initLatencySeconds};
        }
        std::vector<StartCallback> callbacks;
        // Takes the list out first, so a callback may call Initialize again; that call goes into
        // the next round and does not change the list being walked.
        callbacks.swap(startWaiting_);
        for (auto& callback : callbacks)
            if (callback) callback(status);
    });
}

// Reports the first obstacle in a fixed order: not initialised, no consent, offline, no fill.
// Being offline therefore hides a missing fill.
std::optional<AdError> AdNetwork::RefusalFor(AdFormat format) const {
    if (!initialized_) return Refusal(ad_error::kNotReady, "The ad network is not initialised.");
    if (!consent_.CanRequestAds()) return Refusal(ad_error::kNotReady, "Consent does not allow ad requests.");
    if (!Reachable()) return Refusal(ad_error::kNetwork, "Network error: the device is offline.");
    const AdFormatProfile& f = profile_.format(format);
    if (!f.fill) return f.noFill;
    return std::nullopt;
}

// Reads nextId_ without advancing it; the callers do that once they have used the response.
AdResponse AdNetwork::NextResponse() { return AdResponse{"sim-" + std::to_string(nextId_), profile_.name}; }

void AdNetwork::LoadFullScreen(AdFormat format, std::string_view adUnitId, const AdRequest&, FullScreenLoadCallback done) {
    // The outcome is settled at the time of the request and only delivered after the latency.
    // Losing the connection in between does not change it.
    std::optional<AdError> refusal;
    if (format == AdFormat::Banner)
        refusal = Refusal(ad_error::kInvalidRequest, "A banner loads through its banner view.");
    else if (adUnitId.empty())
        refusal = Refusal(ad_error::kInvalidRequest, "The ad unit id is empty.");
    else
        refusal = RefusalFor(format);
    const double latency = format == AdFormat::Banner ? 0 : profile_.format(format).latencySeconds;
    Schedule(latency, [this, format, unit = std::string(adUnitId), refusal, done = std::move(done)] {
        if (refusal) {
            if (done) done(nullptr, refusal);
            return;
        }
        // Braced initialisers are evaluated left to right, so the response is named before the id
        // advances: with nextId_ at 7 the ad gets "sim-7" and id 7.
        FullScreenAd::Made made{format, unit, NextResponse(), std::nullopt, nextId_++, 0};
        if (format == AdFormat::Rewarded) made.reward = profile_.reward;
        const double expiry = profile_.format(format).expirySeconds;
        // An ad loaded at wall second 1000 with an expiry of 3600 expires at 4600. With an expiry
        // of zero or less, expiresAt keeps its 0.
        if (expiry > 0) made.expiresAt = wallSeconds() + expiry;
        auto ad = std::make_shared<FullScreenAd>(*this, std::move(made));
        // The list keeps a weak pointer, so the ad lives on after the callback only if the game
        // stores the pointer it is given.
        fullScreenAds_.push_back(ad);
        if (done) done(ad, std::nullopt);
    });
}

std::shared_ptr<BannerAd> AdNetwork::CreateBanner(std::string_view adUnitId, AdSize size, AdPosition position) {
    auto banner = std::make_shared<BannerAd>(*this, std::string(adUnitId), size, position, nextId_++);
    // Drops entries of banners the game has released, which keeps the list from growing with each
    // new banner.
    std::erase_if(banners_, [](const std::weak_ptr<BannerAd>& w) { return w.expired(); });
    banners_.push_back(banner);
    return banner;
}

void AdNetwork::LoadBanner(BannerAd& banner) {
    // Each load takes a new serial, and an answer with an older one is dropped: after loads 1 and
    // 2 in quick succession, only load 2 is answered.
    const int64_t serial = ++banner.loadSerial_;
    banner.response_.reset();
    banner.impressionCounted_ = false;
    std::optional<AdError> refusal = banner.adUnitId_.empty() ? Refusal(ad_error::kInvalidRequest, "The ad unit id is empty.")
                                                              : RefusalFor(AdFormat::Banner);
    std::weak_ptr<BannerAd> weak;
    // The caller passes a plain reference, so the weak pointer is looked up in the list. A banner
    // that is not listed leaves it empty, and its answer is dropped.
    for (auto& w : banners_)
        if (w.lock().get() == &banner) weak = w;
    Schedule(profile_.format(AdFormat::Banner).latencySeconds, [this, weak, serial, refusal] {
        auto b = weak.lock();
        if (!b || b->destroyed_ || b->loadSerial_ != serial) return;
        if (refusal) {
            if (b->events.onLoadFailed) b->events.onLoadFailed(*refusal);
            return;
        }
        b->response_ = NextResponse();
        ++nextId_;
        if (b->events.onLoaded) b->events.onLoaded();
    });
}

// Turns a reference into shared ownership by way of the list; an ad that is not listed gives null.
std::shared_ptr<FullScreenAd> AdNetwork::Find(const FullScreenAd& ad) const {
    for (const auto& weak : fullScreenAds_)
        if (auto found = weak.lock(); found.get() == &ad) return found;
    return nullptr;
}

bool AdNetwork::CanShow(const FullScreenAd& ad) const {
    // Leaves out the profile's showFailure, so an ad that passes here may still fail in
    // ShowFullScreen.
    return !ad.destroyed_ && !ad.shown_ && !ad.expired() && !showing_ && !consent_.formShowing();
}

void AdNetwork::ShowFullScreen(FullScreenAd& ad) {
    std::shared_ptr<FullScreenAd> shared = Find(ad);
    // An ad the network does not know is ignored without any event.
    if (!shared) return;
    std::optional<AdError> failure;
    if (ad.shown_)
        failure = Refusal(ad_error::kAlreadyShown, "The ad has already been shown.");
    else if (ad.expired())
        failure = Refusal(ad_error::kExpired, "The ad has expired.");
    else if (showing_ || consent_.formShowing())
        failure = Refusal(ad_error::kAnotherShowing, "Another full-screen ad is showing.");
    else if (profile_.format(ad.format_).showFailure)
        failure = profile_.format(ad.format_).showFailure;
    // A failed show uses the ad up too: the game's next request loads a fresh one.
    ad.shown_ = true;
    std::weak_ptr<FullScreenAd> weak = shared;
    if (failure) {
        Schedule(0, [weak, e = *failure] {
            if (auto a = weak.lock(); a && !a->destroyed_ && a->events.onFailedToOpen) a->events.onFailedToOpen(e);
        });
        return;
    }
    // Shared ownership keeps the ad alive while it is on screen, even if the game lets go of it.
    showing_ = shared;
    shownAt_ = now();
    rewardGranted_ = false;
    const AdPaid paid = profile_.paid;
    // Opened, impression and paid are separate entries that fire in this order, so an ad destroyed
    // in one handler gets none of the later ones.
    Schedule(0, [weak] {
        if (auto a = weak.lock(); a && !a->destroyed_ && a->events.onOpened) a->events.onOpened();
    });
    Schedule(0, [weak] {
        if (auto a = weak.lock(); a && !a->destroyed_ && a->events.onImpression) a->events.onImpression();
    });
    Schedule(0, [weak, paid] {
        if (auto a = weak.lock(); a && !a->destroyed_ && a->events.onPaid) a->events.onPaid(paid);
    });
    if (ad.format_ == AdFormat::Rewarded)
        Schedule(profile_.rewardedSeconds, [this, weak] {
            auto a = weak.lock();
            // The reward is granted only while this same ad is still showing. Closing it early, or
            // a reward already granted by Close, makes this timer do nothing.
            if (!a || a->destroyed_ || showing_ != a || rewardGranted_) return;
            rewardGranted_ = true;
            if (a->onReward_ && a->reward_) a->onReward_(*a->reward_);
        });
}

double AdNetwork::showingSeconds() const { return showing_ ? now() - shownAt_ : 0; }

// The small tolerance absorbs rounding in the time difference: 4.9999999995 s passes for a minimum
// of 5 s.
bool AdNetwork::showingClosable() const { return showing_ && showingSeconds() + 1e-9 >= profile_.minimumSeconds; }

bool AdNetwork::showingWatched() const { return showing_ && showing_->format_ == AdFormat::Rewarded && rewardGranted_; }

bool AdNetwork::CloseShowing(bool watchToEnd) {
    if (!showing_) return false;
    Close(watchToEnd);
    return true;
}

void AdNetwork::Close(bool rewardFirst) {
    // Clears showing_ before anything is scheduled, so the next ad can be shown right away. This
    // local is the last reference the network holds: if the game has none, the ad dies on return
    // and the events below never fire.
    std::shared_ptr<FullScreenAd> ad = std::move(showing_);
    showing_.reset();
    std::weak_ptr<FullScreenAd> weak = ad;
    // The reward is scheduled ahead of the closing event, so the game hears of it first. The flag
    // prevents a second grant when the timer has already paid out.
    if (rewardFirst && ad->format_ == AdFormat::Rewarded && !rewardGranted_) {
        rewardGranted_ = true;
        Schedule(0, [weak] {
            if (auto a = weak.lock(); a && !a->destroyed_ && a->onReward_ && a->reward_) a->onReward_(*a->reward_);
        });
    }
    Schedule(0, [weak] {
        if (auto a = weak.lock(); a && !a->destroyed_ && a->events.onClosed) a->events.onClosed();
    });
}

bool AdNetwork::ClickShowing() {
    if (!showing_) return false;
    std::weak_ptr<FullScreenAd> weak = showing_;
    Schedule(0, [weak] {
        if (auto a = weak.lock(); a && !a->destroyed_ && a->events.onClicked) a->events.onClicked();
    });
    return true;
}

std::vector<const BannerAd*> AdNetwork::visibleBanners() const {
    std::vector<const BannerAd*> out;
    CollectVisibleBanners(out);
    return out;
}

void AdNetwork::CollectVisibleBanners(std::vector<const BannerAd*>& out) const {
    // Clears but keeps the vector's storage for reuse. The pointers do not own the banners and are
    // good only as long as the game holds them.
    out.clear();
    for (const auto& weak : banners_)
        if (auto b = weak.lock(); b && b->visible_ && b->loaded() && !b->destroyed_) out.push_back(b.get());
}

bool AdNetwork::ClickBanner(const BannerAd* banner) {
    for (const auto& w : banners_) {
        auto b = w.lock();
        // The pointer passed in is compared and never followed, so one to a banner already gone
        // simply finds no match.
        if (!b || b.get() != banner || !b->visible_ || !b->loaded()) continue;
        std::weak_ptr<BannerAd> weak = b;
        const int64_t serial = b->loadSerial_;
        // Takes a pointer to the event member and reads the handler when it fires, so a handler
        // replaced after the click is the one called. A reload in between changes the serial and
        // drops the event.
        auto raise = [weak, serial](std::function<void()> BannerEvents::*event) {
            return [weak, serial, event] {
                auto live = weak.lock();
                if (live && !live->destroyed_ && live->loadSerial_ == serial && live->events.*event) (live->events.*event)();
            };
        };
        // The click opens the advertiser's page over the app; the simulated page closes at once.
        Schedule(0, raise(&BannerEvents::onClicked));
        Schedule(0, raise(&BannerEvents::onOpened));
        Schedule(0, raise(&BannerEvents::onClosed));
        return true;
    }
    return false;
}

void AdNetwork::Forget(const FullScreenAd& ad) {
    // Takes the ad off the screen without a closing event.
    if (showing_.get() == &ad) showing_.reset();
    std::erase_if(fullScreenAds_, [&](const std::weak_ptr<FullScreenAd>& w) {
        auto a = w.lock();
        return !a || a.get() == &ad;
    });
}

void AdNetwork::StartConsent(int64_t serial) {
    const double latency = profile_.consentLatencySeconds;
    // A reset raises the consent serial, so an answer scheduled before it no longer matches and is
    // dropped.
    auto current = [this, serial] { return consent_.serial_ == serial; };
    const ConsentStatus known = consent_.status_;
    // Consent already answered is not asked again until a reset.
    if (known == ConsentStatus::NotRequired || known == ConsentStatus::Obtained || known == ConsentStatus::Declined) {
        Schedule(latency, [this, current, known] {
            if (current()) consent_.Finish(known, consent_.CanRequestAds(), std::nullopt);
        });
        return;
    }
    switch (profile_.consent) {
    case ConsentOutcome::Error:
        Schedule(latency, [this, current] {
            // A failed gathering leaves the status as it was, and ads are allowed only if the
            // profile says so explicitly.
            if (current()) consent_.Finish(consent_.status_, profile_.canRequestAds.value_or(false), profile_.consentError);
        });
        return;
    case ConsentOutcome::NotRequired:
        Schedule(latency, [this, current] {
            if (current()) consent_.Finish(ConsentStatus::NotRequired, profile_.CanRequestAfterGathering(), std::nullopt);
        });
        return;
    case ConsentOutcome::Obtained:
    case ConsentOutcome::Declined:
        Schedule(latency, [this, current] {
            if (!current()) return;
            // The status passes through Required first. In interactive runs it stays there, with
            // the gathering's callbacks still waiting, until AnswerForm is called; otherwise the
            // profile's answer finishes it at once.
            consent_.status_ = ConsentStatus::Required;
            if (interactive) {
                consent_.formShowing_ = true;  // the player's answer finishes it
                return;
            }
            ConsentStatus answer = profile_.consent == ConsentOutcome::Obtained ? ConsentStatus::Obtained : ConsentStatus::Declined;
            consent_.Finish(answer, profile_.CanRequestAfterGathering(), std::nullopt);
        });
        return;
    }
}

void AdNetwork::RunDue() {
    if (pending_.empty()) return;
    const double t = now();
    const int64_t frame = engine_.time().frameCount;
    // An entry waits if it was scheduled in this frame, whatever its delay, or if its time has not
    // come.
    auto waits = [&](const Pending& p) { return p.frame >= frame || p.due > t + 1e-9; };
    auto firstDue = std::stable_partition(pending_.begin(), pending_.end(), waits);
    if (firstDue == pending_.end()) return;
    due_.clear();
    std::move(firstDue, pending_.end(), std::back_inserter(due_));
    pending_.erase(firstDue, pending_.end());
    // Earlier due times go first, and equal ones keep the order in which they were scheduled: due
    // 9.5 with order 8 fires before due 10.0 with order 5.
    std::stable_sort(due_.begin(), due_.end(), [](const Pending& a, const Pending& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
    // What these raise is scheduled into pending_ and waits for a later frame. A callback may
    // destroy ads or load more, never this list: it is taken out first.
    std::vector<Pending> firing;
    firing.swap(due_);
    for (auto& p : firing) p.fire();
    firing.clear();
    due_.swap(firing);  // keeps the storage for the next frame
}

void AdNetwork::BeginFrame(Engine&) {
    // Runs before the banner pass, so a banner whose load is answered in this frame is counted in
    // it, and its impression event follows on a later frame.
    RunDue();
    // Banners count an impression once per loaded ad that is on screen.
    for (auto& weak : banners_) {
        auto b = weak.lock();
        if (!b || !b->visible_ || !b->loaded() || b->impressionCounted_) continue;
        // Set at once, not when the event fires, or the next frame could count it again;
        // LoadBanner clears it for the next ad.
        b->impressionCounted_ = true;
        const int64_t serial = b->loadSerial_;
        const AdPaid paid = profile_.paid;
        std::weak_ptr<BannerAd> w = b;
        Schedule(0, [w, serial] {
            if (auto live = w.lock(); live && !live->destroyed_ && live->loadSerial_ == serial && live->events.onImpression) live->events.onImpression();
        });
        Schedule(0, [w, serial, paid] {
            if (auto live = w.lock(); live && !live->destroyed_ && live->loadSerial_ == serial && live->events.onPaid) live->events.onPaid(paid);
        });
    }
    // Input comes last, so the overlay acts on the state the due callbacks have left.
    overlay_->HandleInput(*this);
}

void AdNetwork::Render(Engine&) { overlay_->Sync(*this); }

// An ad on screen stays there while the app is away, as on a phone; the time away is no
// frame, so latencies wait for the app to come back.
void AdNetwork::ApplicationPause(Engine&, bool paused) { inBackground_ = paused; }

} // namespace rc
