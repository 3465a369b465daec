/*
 * Builds an engine with a hand-set clock and an ad network, and turns ad callbacks into short
 * strings that a test can compare. Ready gathers consent and then starts the network, running one
 * frame after each request because answers come on a later frame. Load runs frames until its
 * request is answered, then Listen points the ad's callbacks at Note, which appends to the shared
 * events list.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/ads/Ads.h"
#include "engine/input/Input.h"
#include "engine/platform/Clock.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/TestEngine.h"

namespace rc::test {

// An engine with the ad network on a profile built in code (no latency unless a test sets
// one; consent not required), started and consented, and a log of every event an ad raised.
class AdNetworkRig {
public:
    static AdProfile QuickProfile() {
        AdProfile p;
        p.name = "quick";
        p.consent = ConsentOutcome::NotRequired;
        p.consentLatencySeconds = 0;
        p.initLatencySeconds = 0;
        for (auto& f : p.formats) f.latencySeconds = 0;
        return p;
    }

    explicit AdNetworkRig(AdProfile profile = QuickProfile(), bool withInput = false) : engine(CapturingConfig(log)) {
        // Registered under the Clock interface, which is how AdvanceClock finds it again before
        // casting it back to ManualClock.
        engine.AddService<Clock>(std::make_unique<ManualClock>(LocalDateTime{2026, 12, 24, 8, 0, 0}));
        if (withInput) InstallInput(engine);
        ads = &engine.AddService(std::make_unique<AdNetwork>(engine, std::move(profile)));
        if (withInput) InstallUi(engine);
    }

    // Consent gathered and the network started.
    void Ready() {
        ads->consent().Gather([](std::optional<std::string>) {});
        Frames(engine, 1);
        ads->Initialize([](std::optional<AdStartStatus>) {});
        Frames(engine, 1);
    }

    // A loaded ad with every event noted as "<format> <event>" (the notes start afresh).
    std::shared_ptr<FullScreenAd> Load(AdFormat format) {
        std::shared_ptr<FullScreenAd> held;
        // Must be emptied before the wait below: failedLoad looks at the last note, so a "load
        // failed" left by an earlier call would end the loop at once.
        events.clear();
        ads->LoadFullScreen(format, "unit", AdRequest{}, [&](std::shared_ptr<FullScreenAd> ad, std::optional<AdError> e) {
            held = ad;
            if (e) Note("load failed " + e->ToString());
        });
        // Waits at most 600 frames, ten seconds at 60 a second, and stops early on an ad or a
        // failure note. The result is null after a failure.
        for (int i = 0; i < 600 && !held && !failedLoad(); ++i) Frames(engine, 1);
        if (held) Listen(*held);
        return held;
    }

    void Listen(FullScreenAd& ad) {
        // A copy goes into each handler, since this local is gone by the time an event is raised.
        // The handlers also hold the rig's address, so the rig must outlive the events.
        std::string f(AdFormatName(ad.format()));
        ad.events.onOpened = [this, f] { Note(f + " opened"); };
        ad.events.onImpression = [this, f] { Note(f + " impression"); };
        ad.events.onPaid = [this, f](const AdPaid& p) { Note(f + " paid " + std::to_string(p.value) + " " + p.currencyCode); };
        ad.events.onClicked = [this, f] { Note(f + " clicked"); };
        ad.events.onClosed = [this, f] { Note(f + " closed"); };
        ad.events.onFailedToOpen = [this, f](const AdError& e) { Note(f + " failed to open " + e.ToString()); };
    }

    void Listen(BannerAd& banner) {
        banner.events.onLoaded = [this] { Note("banner loaded"); };
        banner.events.onLoadFailed = [this](const AdError& e) { Note("banner failed " + e.ToString()); };
        banner.events.onImpression = [this] { Note("banner impression"); };
        banner.events.onPaid = [this](const AdPaid& p) { Note("banner paid " + std::to_string(p.value)); };
        banner.events.onClicked = [this] { Note("banner clicked"); };
        banner.events.onOpened = [this] { Note("banner opened"); };
        banner.events.onClosed = [this] { Note("banner closed"); };
    }

    FullScreenAd::RewardCallback RewardNote() {
        return [this](const AdReward& r) { Note("reward " + std::to_string(static_cast<int>(r.amount)) + " " + r.type); };
    }

    void Note(std::string what) { events.push_back(std::move(what)); }
    bool failedLoad() const { return !events.empty() && events.back().rfind("load failed", 0) == 0; }
    // Real seconds pass at 60 frames a second.
    void Seconds(double s) { Frames(engine, static_cast<int>(s * 60 + 0.5)); }
    void AdvanceClock(int64_t seconds) {
        auto* clock = dynamic_cast<ManualClock*>(engine.Service<Clock>());
        clock->Set(LocalDateTime::FromUnixSeconds(clock->UnixSeconds() + seconds));
    }

    // Declared before engine, because the constructor hands it to CapturingConfig while engine is
    // being built, and so that it is destroyed after the engine.
    Log log;
    Engine engine;
    AdNetwork* ads = nullptr;
    std::vector<std::string> events;
};

} // namespace rc::test
