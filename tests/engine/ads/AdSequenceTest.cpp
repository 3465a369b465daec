// Each shipped profile answers one start-up script with its own callbacks, in order, at the
// real time its latencies say, while the game's time scale is 0.
#include <gtest/gtest.h>

#include <cstdio>

#include "engine/ads/Ads.h"
#include "tests/support/TestEngine.h"

using namespace rc;

namespace {

// One profile and the full transcript its run must produce. The times are part of the strings, so
// a changed latency in a profile file breaks the comparison.
struct ProfileCase {
    const char* name;  // a profile of content/ads/
    std::vector<std::string> events;  // "<real seconds> <what>"
};

void PrintTo(const ProfileCase& c, std::ostream* os) { *os << c.name; }

// What a game does at start: consent, then (if allowed) start, then preload every format.
class StartScript {
public:
    StartScript(Engine& engine, AdNetwork& ads) : engine_(engine), ads_(ads) {}

    void Run() {
        // The callback keeps this object's address and runs during later frames, so the script
        // must stay alive while the engine runs.
        ads_.consent().Gather([this](std::optional<std::string> error) {
            Note("consent " + (error ? "error '" + *error + "'" : std::string("ok")) + " " + std::string(ConsentStatusName(ads_.consent().status())) +
                 (ads_.consent().CanRequestAds() ? " ads" : " no-ads"));
            // Starting from inside the consent answer makes the delays add up: with fill-all,
            // consent at 0.50 s and a start that takes 0.30 s give "started" at 0.80.
            if (ads_.consent().CanRequestAds()) ads_.Initialize([this](std::optional<AdStartStatus> s) { Started(s); });
        });
    }

    std::vector<std::string> events;
    // Holds the loaded ads for as long as the script lives, since the callback's own pointer ends
    // with the call.
    std::vector<std::shared_ptr<FullScreenAd>> ads;
    std::shared_ptr<BannerAd> banner;

private:
    void Note(const std::string& what) {
        char t[32];
        // Two decimals hide the small differences that come from counting in whole frames, so the
        // expected times can be written as round numbers.
        std::snprintf(t, sizeof t, "%.2f ", engine_.time().realtimeSinceStartup);
        events.push_back(t + what);
    }

    void Started(const std::optional<AdStartStatus>& status) {
        Note(status ? "started" : "start failed");
        // A failed start ends the script: no banner is made and nothing is loaded, which is why
        // init-failure has two events.
        if (!status) return;
        banner = ads_.CreateBanner("banner-unit", AdSize::Banner, AdPosition::Bottom);
        // Both handlers are set before Load, so that no answer can arrive without a listener.
        banner->events.onLoaded = [this] { Note("banner loaded"); };
        banner->events.onLoadFailed = [this](const AdError& e) { Note("banner failed " + e.ToString()); };
        banner->Load(AdRequest{});
        // These are requested in the same frame as the banner, so formats with equal latency
        // answer in the order of the requests: banner, interstitial, rewarded, appOpen.
        for (AdFormat f : {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::AppOpen}) {
            std::string name(AdFormatName(f));
            ads_.LoadFullScreen(f, name + "-unit", AdRequest{}, [this, name](std::shared_ptr<FullScreenAd> ad, std::optional<AdError> e) {
                // The error is read when there is no ad, so this relies on a null ad always coming
                // with an error.
                Note(name + (ad ? " loaded" : " failed " + e->ToString()));
                if (ad) ads.push_back(ad);
            });
        }
    }

    Engine& engine_;
    AdNetwork& ads_;
};

class ProfileSequence : public ::testing::TestWithParam<ProfileCase> {};

TEST_P(ProfileSequence, RaisesItsCallbacksInOrderAtTheirRealTimes) {
    Log log;
    Engine engine(test::CapturingConfig(log));
    AdNetwork& ads = InstallAds(engine, {GetParam().name, false});
    engine.time().timeScale = 0;  // paused: the network runs on real time
    // Declared after the engine and the network, whose references it keeps, so it is destroyed
    // before them.
    StartScript script(engine, ads);
    script.Run();
    EXPECT_TRUE(script.events.empty()) << "nothing answers inside the call";
    // 900 frames are 15 s at 60 a second, enough for the latest answer in the table,
    // slow-network's appOpen at 11.50, and for an unexpected extra event to show up after it.
    test::Frames(engine, 15 * 60);
    EXPECT_EQ(script.events, GetParam().events);
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << Log::Format(log.Captured().front());
    // Shows that the pause held: the callbacks came by real time while the scaled game time never
    // moved.
    EXPECT_EQ(engine.time().time, 0.0);
}

const char* const kNoFill = "Code 3: No fill.";

// Times are running sums of the latencies. For slow-network, consent takes 2.00 s and the start
// 1.50 more, which gives 3.50; from there the banner takes 4 s, interstitial and rewarded 6 s, and
// appOpen 8 s, giving 7.50, 9.50 and 11.50. A transcript that ends early means the script stopped
// there: without permission to request ads it never starts the network.
const ProfileCase kProfiles[] = {
    {"fill-all",
     {"0.50 consent ok Obtained ads", "0.80 started", "1.30 banner loaded", "1.30 interstitial loaded", "1.30 rewarded loaded",
      "1.30 appOpen loaded"}},
    {"no-fill",
     {"0.50 consent ok Obtained ads", "0.80 started", std::string("1.30 banner failed ") + kNoFill,
      std::string("1.30 interstitial failed ") + kNoFill, std::string("1.30 rewarded failed ") + kNoFill,
      std::string("1.30 appOpen failed ") + kNoFill}},
    {"consent-declined", {"0.50 consent ok Declined no-ads"}},
    {"consent-error", {"0.50 consent error 'Consent form unavailable: the consent service did not answer.' Unknown no-ads"}},
    {"init-failure", {"0.50 consent ok NotRequired ads", "0.80 start failed"}},
    {"slow-network",
     {"2.00 consent ok Obtained ads", "3.50 started", "7.50 banner loaded", "9.50 interstitial loaded", "9.50 rewarded loaded",
      "11.50 appOpen loaded"}},
};
INSTANTIATE_TEST_SUITE_P(Shipped, ProfileSequence, ::testing::ValuesIn(kProfiles), [](const auto& info) {
    std::string n = info.param.name;
    // GoogleTest does not accept a dash in a test name, so "fill-all" runs as "fillall".
    std::erase(n, '-');
    return n;
});

// A profile whose consent failed but still allows ads, and one whose consent was kept from
// an earlier run: the game may start the network before and after gathering.
TEST(ProfileSequence, ConsentErrorThatStillAllowsAds) {
    Log log;
    Engine engine(test::CapturingConfig(log));
    AdNetwork& ads = engine.AddService(std::make_unique<AdNetwork>(engine, ad_profile::Parse(R"({"consent": {"outcome": "error",
        "error": "offline form", "canRequestAds": true, "canRequestAdsAtStart": true}})", "kept.json", log)));
    // Asked before Gather has run, so this tests canRequestAdsAtStart; the same check at the end
    // of the test covers the state after the failed form.
    EXPECT_TRUE(ads.consent().CanRequestAds());
    std::vector<std::string> seen;
    ads.Initialize([&](std::optional<AdStartStatus> s) { seen.push_back(s ? "started" : "failed"); });
    ads.consent().Gather([&](std::optional<std::string> e) { seen.push_back(e ? *e : "ok"); });
    test::Frames(engine, 60);
    ads.Initialize([&](std::optional<AdStartStatus> s) { seen.push_back(s ? "started again" : "failed"); });
    // Still two entries, because even a network that is already running does not answer inside the
    // call.
    EXPECT_TRUE(seen.size() == 2);
    test::Frames(engine, 1);
    EXPECT_EQ(seen, (std::vector<std::string>{"started", "offline form", "started again"})) << "a started network answers at once, a frame later";
    EXPECT_TRUE(ads.consent().CanRequestAds());
}

} // namespace
