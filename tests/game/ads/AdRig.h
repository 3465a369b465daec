#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/ads/Ads.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Clock.h"
#include "game/ads/ADManager.h"
#include "game/ads/recbanner.h"
#include "tests/support/GameEngine.h"

namespace rc::test {

// The headless game on a chosen ad network profile (content/ads/NAME.json), started in the
// shipped start-up scene or another one. Time moves in frames of 1/60 s of real time.
struct AdRig {
    GameEngine g;
    Engine& e;
    AdNetwork& net;

    explicit AdRig(std::string_view profile = "fill-all") : e(*g.engine), net(Network(e)) {
        net.SetProfile(ad_profile::Load(profile, e.resources().contentDir(), g.log));
    }

    static AdNetwork& Network(Engine& engine) {
        if (AdNetwork* n = AdNetwork::Of(engine)) return *n;
        return InstallAds(engine, {});
    }

    bool Start(const std::string& scene = "Startup") { return e.scenes().LoadNow(scene); }
    void Frames(int n) { test::Frames(e, n); }
    void Seconds(double real) { Frames(static_cast<int>(real * 60 + 0.5)); }
    game::ADManager* manager() const { return game::ADManager::_instance.get(); }
    const std::string& scene() const { return e.scenes().GetActiveScene().name; }
    ManualClock& clock() { return dynamic_cast<ManualClock&>(*e.Service<Clock>()); }
    void AdvanceClock(int64_t seconds) { clock().Set(LocalDateTime::FromUnixSeconds(clock().UnixSeconds() + seconds)); }

    // The ad layer's lines ("info: ..." / "error: ..."), in order, from line `from` on.
    std::vector<std::string> AdLines(size_t from = 0) const {
        static constexpr std::string_view kAdTexts[] = {
            "Google Mobile Ads", "Failed to gather consent", "Creating banner", "Banner view", "Loading banner", "Showing banner",
            "Hiding banner", "Destroying banner", "Loading admob", " admob", "admob", "Showing admob", "Destroying admob",
            "Interstitial ad", "Loading rewarded", "Showing rewarded", "Destroying rewarded", "Rewarded ad", "Admob Rewarded",
            "Unexpected error", "Loading app open", "Showing app open", "Destroying app open", "App open ad"};
        std::vector<std::string> out;
        const auto& lines = g.log.Captured();
        for (size_t i = from; i < lines.size(); ++i)
            for (std::string_view prefix : kAdTexts)
                if (std::string_view(lines[i].text).starts_with(prefix)) {
                    out.push_back(Log::Format(lines[i]));
                    break;
                }
        return out;
    }
    size_t LineCount() const { return g.log.Captured().size(); }
    int CountOf(std::string_view text) const {
        int n = 0;
        for (const auto& l : g.log.Captured()) n += l.text == text;
        return n;
    }
    // Real seconds since start at the first line with that text; -1 when there is none.
    double FirstSeen(std::string_view text) const {
        for (size_t i = 0; i < seen_.size(); ++i)
            if (seen_[i].first == text) return seen_[i].second;
        return -1;
    }
    // Runs frames and notes when each new line appeared (for timing checks).
    void FramesNoting(int n) {
        for (int i = 0; i < n; ++i) {
            size_t before = LineCount();
            Frames(1);
            for (size_t k = before; k < LineCount(); ++k) seen_.emplace_back(g.log.Captured()[k].text, e.time().realtimeSinceStartup);
        }
    }

private:
    std::vector<std::pair<std::string, double>> seen_;
};

} // namespace rc::test
