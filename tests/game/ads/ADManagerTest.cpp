/*
 * Plays whole ad sessions on a simulated network and checks the log lines, flags and scene changes
 * that the ad manager leaves behind. A test builds a rig from a named profile, may alter that
 * profile before starting, and then advances frames or seconds so that pending answers and waits
 * can complete. Order checks note the line count just before an action and compare what was logged
 * after it. Tests that need a game already in the menu build on a shared fixture, which leaves an
 * interstitial and a fresh app-open ad loaded and one app-open showing already in the log.
 */
#include <gtest/gtest.h>

#include "engine/ui/Ui.h"
#include "game/play/GamePlayPanel.h"
#include "tests/game/ads/AdRig.h"

using namespace rc;
using game::ADManager;

namespace {

// ---- start-up: each profile's lines, in order, and the hand-over ----

struct StartupCase {
    // Passed to the rig to pick the network's behaviour, and reused without its hyphens as the
    // test's name suffix.
    const char* profile;
    // The complete expected list for the run, severity prefix included. It is compared for
    // equality, so an extra, missing or reordered line fails, and so does a change in spacing.
    std::vector<std::string> lines;
};

// GoogleTest finds this by argument-dependent lookup and prints the profile name in failures in
// place of the raw bytes of the struct.
void PrintTo(const StartupCase& c, std::ostream* out) { *out << c.profile; }

// Shared by the three profiles in which the SDK starts: it ends with the banner, interstitial and
// app-open loads begun and none of them answered. It must stay above kStartups, because
// namespace-scope objects in one source file are initialised in order of definition and the table
// copies from it.
const std::vector<std::string> kStartAndLoads = {
    "info: Google Mobile Ads gathering consent.",
    "info: Google Mobile Ads consent updated: Obtained",
    "info: Google Mobile Ads initialization complete.",
    "info: Creating banner view.",
    "info: Banner view created.",
    "info: Loading banner ad.",
    "info: Loading admob interstitial ad Process.",
    "info: Loading app open ad Tarvik.",
};

// Takes the first list by value, so appending changes a copy and the shared prefix stays intact
// for the next row.
std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Rows differ in what has come back by the hand-over. With fill-all the app-open ad is there and
// is shown, giving 8 shared lines plus 12 of its own; the other rows log that it is not ready at
// that point and go on. The rows without the shared prefix expect no load lines, since the SDK is
// not running.
const StartupCase kStartups[] = {
    {"fill-all", Join(kStartAndLoads, {"info: Banner view loaded an ad with response : Response ID: sim-2, Network: fill-all",
                                       "info:  admob Interstitial ad loaded with response",
                                       "info: App open ad loaded with response : Response ID: sim-4, Network: fill-all",
                                       "info: Showing app open ad.",
                                       "info: App open ad full screen content opened.",
                                       "info: App open ad recorded an impression.",
                                       "info: App open ad paid 1500 USD.",
                                       // The menu's reward control fetches a rewarded ad, and the menu
                                       // asks for its banner as it starts.
                                       "info: Loading rewarded ad.", "info: Showing banner view.",
                                       "info: Banner view recorded an impression.", "info: Banner view paid 1500 USD.",
                                       "info: Rewarded ad loaded with response : Response ID: sim-5, Network: fill-all"})},
    {"no-fill", Join(kStartAndLoads, {"error: Banner view failed to load an ad with error : Code 3: No fill.",
                                      "info:  admobInterstitial ad failed to load an ad with error : Code 3: No fill.",
                                      "error: App open ad failed to load an ad with error : Code 3: No fill.",
                                      "error: App open ad is not ready yet.", "info: Loading rewarded ad.", "info: Showing banner view.",
                                      "error: Rewarded ad failed to load an ad with error : Code 3: No fill."})},
    // Declining ads still leads on to the menu, without the SDK being started.
    {"consent-declined", {"info: Google Mobile Ads gathering consent.", "info: Google Mobile Ads consent updated: Declined",
                          "error: App open ad is not ready yet."}},
    {"consent-error", {"info: Google Mobile Ads gathering consent.",
                       "error: Failed to gather consent with error: Consent form unavailable: the consent service did not answer.",
                       "error: App open ad is not ready yet."}},
    {"init-failure", {"info: Google Mobile Ads gathering consent.", "info: Google Mobile Ads consent updated: NotRequired",
                      "error: Google Mobile Ads initialization failed.", "error: App open ad is not ready yet."}},
    // The app-open ad is not back by the hand-over; the menu comes all the same, and the ads
    // loaded on the way arrive there.
    {"slow-network", Join(kStartAndLoads, {"error: App open ad is not ready yet.", "info: Loading rewarded ad.", "info: Showing banner view.",
                                           "info: Banner view loaded an ad with response : Response ID: sim-2, Network: slow-network",
                                           "info: Banner view recorded an impression.", "info: Banner view paid 1500 USD.",
                                           "info:  admob Interstitial ad loaded with response",
                                           "info: App open ad loaded with response : Response ID: sim-4, Network: slow-network"})},
};

class AdStartup : public ::testing::TestWithParam<StartupCase> {};

TEST_P(AdStartup, LogsTheLinesInOrderAndHandsOverToTheMenuOnce) {
    test::AdRig r(GetParam().profile);
    ASSERT_TRUE(r.Start());
    // Runs well past the hand-over, so the answers that slow-network delivers in the menu are part
    // of the compared list.
    r.Seconds(12);
    EXPECT_EQ(r.AdLines(), GetParam().lines);
    EXPECT_EQ(r.scene(), "Main Menu");
    ASSERT_NE(r.manager(), nullptr) << "the manager survives the hand-over";
    // CountOf takes the message without the severity prefix that AdLines puts in front.
    EXPECT_EQ(r.CountOf("Google Mobile Ads gathering consent."), 1);
}

// GoogleTest accepts only letters, digits and underscores in parameter names, so the hyphens are
// removed: "fill-all" becomes "fillall".
INSTANTIATE_TEST_SUITE_P(Ads, AdStartup, ::testing::ValuesIn(kStartups), [](const auto& info) {
    std::string name = info.param.profile;
    std::erase(name, '-');
    return name;
});

// ---- the real-time waits run while game time stands still ----

TEST(AdWaits, TheHandOverCountsRealSecondsUnderTimeScaleZero) {
    test::AdRig r;
    ASSERT_TRUE(r.Start());
    // Game time stops here, so a wait counted in scaled time would not end and the later line
    // would be missing.
    r.e.time().timeScale = 0;
    r.FramesNoting(7 * 60);
    double consent = r.FirstSeen("Google Mobile Ads consent updated: Obtained");
    double shown = r.FirstSeen("Showing app open ad.");
    ASSERT_GT(consent, 0);
    ASSERT_GT(shown, 0) << "the app-open ad waited for game time";
    // Both moments are seen only at frame steps, so the tolerance is one and a half frames at 60
    // per second, or 0.025 s.
    EXPECT_NEAR(shown - consent, ADManager::kHandOverAdSeconds, 1.5 / 60);
    EXPECT_EQ(r.scene(), "Main Menu");
}

TEST(AdWaits, TheSceneLoadsTwoRealSecondsAfterTheAppOpenAd) {
    test::AdRig r;
    ASSERT_TRUE(r.Start());
    r.e.time().timeScale = 0;
    // A negative value means not seen yet. If an event fails to happen, the value stays at -1 and
    // the assertions below stop the test before a meaningless difference is compared.
    double shownAt = -1, loadedAt = -1;
    // Stops at the first frame that shows the menu, or after 480 frames, so a hand-over that hangs
    // fails the test without blocking it.
    for (int i = 0; i < 8 * 60 && loadedAt < 0; ++i) {
        r.Frames(1);
        // The check for a negative value keeps the first sighting; without it the time would be
        // overwritten on later frames and the measured gap would shrink.
        if (shownAt < 0 && r.CountOf("Showing app open ad.") == 1) shownAt = r.e.time().realtimeSinceStartup;
        if (r.scene() == "Main Menu") loadedAt = r.e.time().realtimeSinceStartup;
    }
    ASSERT_GT(shownAt, 0);
    ASSERT_GT(loadedAt, 0);
    EXPECT_NEAR(loadedAt - shownAt, ADManager::kHandOverLoadSeconds, 1.5 / 60);
}

// A started run: handed over to the menu, the hand-over's app-open ad closed and the next one
// loaded.
struct Started : test::AdRig {
    // Uses EXPECT because the ASSERT macros return from the enclosing function, which a
    // constructor does not allow. The profile has to deliver an app-open ad in time for the
    // hand-over, or CloseAd finds nothing on screen and records a failure. The last second gives
    // the reload time to be answered.
    explicit Started(std::string_view profile = "fill-all") : test::AdRig(profile) {
        EXPECT_TRUE(Start());
        Seconds(6);
        EXPECT_EQ(scene(), "Main Menu");
        CloseAd();
        Seconds(1);
        EXPECT_NE(manager()->_interstitialAd, nullptr);
        EXPECT_NE(manager()->_appOpenAd, nullptr);
    }
    // Dereferences without a check, so use it only while the manager exists; tests that destroy
    // the manager stop calling it afterwards.
    ADManager& m() { return *manager(); }
    // A failed assertion here leaves this helper only, and the calling test carries on. The two
    // frames after the close let its callbacks run before the caller looks at the result.
    void CloseAd(bool watchToEnd = false) {
        ASSERT_TRUE(net.CloseShowing(watchToEnd)) << "no full-screen ad on screen";
        Frames(2);
    }
};

TEST(AdWaits, TheEventFlagClearsThreeRealSecondsAfterTheCloseWhileGameTimeStands) {
    Started r;
    r.e.time().timeScale = 0;
    r.m().ShowAdMOBINTERRIAL();
    EXPECT_TRUE(r.m().isAdmobEvent);
    r.Frames(2);
    r.CloseAd();
    EXPECT_TRUE(r.m().isAdmobEvent);
    // Together with the next wait this brackets the hold. CloseAd has already used two frames,
    // about 0.03 s, so with a 3 s hold the flag is checked near 2.93 s, still set, and near 3.13
    // s, cleared.
    r.Seconds(ADManager::kEventHoldSeconds - 0.1);
    EXPECT_TRUE(r.m().isAdmobEvent);
    r.Seconds(0.2);
    EXPECT_FALSE(r.m().isAdmobEvent);
}

// The first close begins a three-second hold, and 1 + 2.5 = 3.5 s later that hold has run out
// while the second ad is open. A clear left over from the first close would show up as a lowered
// flag.
TEST(AdWaits, AnEarlierCloseDoesNotClearTheFlagUnderTheNextAd) {
    Started r;
    r.m().ShowAdMOBINTERRIAL();
    r.Frames(2);
    r.CloseAd();
    r.Seconds(1);  // the next interstitial has loaded by now
    r.m().ShowAdMOBINTERRIAL();
    ASSERT_NE(r.net.showing(), nullptr);
    r.Seconds(2.5);  // past the first close's 3 s
    EXPECT_TRUE(r.m().isAdmobEvent) << "the second interstitial is still on screen";
}

// ---- closing order ----

TEST(AdClose, AnInterstitialCloseDestroysReloadsThenLogs) {
    Started r;
    r.m().ShowAdMOBINTERRIAL();
    r.Frames(2);
    // Taken after the ad has opened, so the lines from showing it stay out of the comparison.
    size_t from = r.LineCount();
    r.CloseAd();
    EXPECT_EQ(r.AdLines(from), (std::vector<std::string>{"info: Destroying admob  interstitial ad.", "info: Loading admob interstitial ad Process.",
                                                          "info: Interstitial ad full screen content closed."}));
}

// The order is the reverse of the interstitial's: here the closed line comes first, then the
// destroy and the reload. Code that unifies the two close paths would break one of these tests.
TEST(AdClose, AnAppOpenCloseLogsBeforeItsReload) {
    Started r;
    r.m().ShowAdAPPOPEN();
    r.Frames(2);
    ASSERT_NE(r.net.showing(), nullptr);
    size_t from = r.LineCount();
    r.CloseAd();
    EXPECT_EQ(r.AdLines(from), (std::vector<std::string>{"info: App open ad full screen content closed.", "info: Destroying app open ad.",
                                                          "info: Loading app open ad Tarvik."}));
    EXPECT_FALSE(r.m().isAdmobEvent) << "an app-open ad does not hold back the next one";
}

// ---- return from the background ----

struct ReturnCase {
    const char* name;
    // Time run between the interstitial's close and the trip to the background, on top of the two
    // frames spent in CloseAd.
    double secondsAfterClose;
    bool appOpenShows;
};

void PrintTo(const ReturnCase& c, std::ostream* out) { *out << c.name; }

class AdReturn : public ::testing::TestWithParam<ReturnCase> {};

TEST_P(AdReturn, AnAppOpenAdFollowsOnlyWhenNoInterstitialClosedInTheLastThreeSeconds) {
    Started r;
    r.m().ShowAdMOBINTERRIAL();
    r.Frames(2);
    r.CloseAd();
    r.Seconds(GetParam().secondsAfterClose);
    size_t from = r.LineCount();
    r.e.SetApplicationPaused(true);
    r.e.SetApplicationPaused(false);
    r.Frames(1);
    // The hand-over accounts for the first showing, so a count of two means the return from the
    // background added one.
    bool shown = r.CountOf("Showing app open ad.") == 2;
    EXPECT_EQ(shown, GetParam().appOpenShows) << testing::PrintToString(r.AdLines(from));
}

INSTANTIATE_TEST_SUITE_P(Ads, AdReturn,
                         ::testing::Values(ReturnCase{"WithinThreeSeconds", 2.5, false}, ReturnCase{"Later", 3.5, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AdReturn, BeforeAnyAppOpenAdLoadedItSaysNotReady) {
    test::AdRig r;
    ASSERT_TRUE(r.Start());
    r.Frames(2);
    size_t from = r.LineCount();
    r.e.SetApplicationPaused(true);
    r.e.SetApplicationPaused(false);
    // No frame runs between the resume and this check, so the line has to be logged within the
    // resume call itself.
    EXPECT_EQ(r.AdLines(from), std::vector<std::string>{"error: App open ad is not ready yet."});
}

// An ad that fails to open puts nothing on screen, so the flag must not keep app-open ads away
// for the rest of the session.
TEST(AdReturn, AFailureToOpenClearsTheFlagAfterThreeSeconds) {
    Started r;
    // Changed after the fixture has started, so the interstitial in hand loaded normally and just
    // its opening fails.
    AdProfile p = r.net.profile();
    p.format(AdFormat::Interstitial).showFailure = AdError{ad_error::kShowFailed, "Show failed."};
    r.net.SetProfile(p);
    r.m().ShowAdMOBINTERRIAL();
    r.Frames(2);
    EXPECT_EQ(r.CountOf("Interstitial ad failed to open full screen content with error : Code 8: Show failed."), 1);
    // No close event comes for an ad that did not open, so the hold has to be started by the
    // failure itself.
    r.Seconds(ADManager::kEventHoldSeconds + 0.1);
    EXPECT_FALSE(r.m().isAdmobEvent);
    r.e.SetApplicationPaused(true);
    r.e.SetApplicationPaused(false);
    EXPECT_EQ(r.CountOf("Showing app open ad."), 2);
}

// ---- app-open expiry against the injected clock ----

struct ExpiryCase {
    const char* name;
    // How far the injected clock is moved once the ad has loaded; it stands for the ad's age.
    int64_t secondsAfterLoad;
    bool shows;
};

void PrintTo(const ExpiryCase& c, std::ostream* out) { *out << c.name; }

class AdExpiry : public ::testing::TestWithParam<ExpiryCase> {};

TEST_P(AdExpiry, AnAppOpenAdOlderThanFourHoursIsReplacedNotShown) {
    test::AdRig r;
    AdProfile p = r.net.profile();
    p.format(AdFormat::AppOpen).expirySeconds = 0;  // only the manager's own rule counts here
    r.net.SetProfile(p);
    ASSERT_TRUE(r.Start());
    r.Seconds(2);
    ASSERT_NE(r.manager()->_appOpenAd, nullptr);
    r.AdvanceClock(GetParam().secondsAfterLoad);
    size_t from = r.LineCount();
    r.manager()->ShowAdAPPOPEN();
    // No frame runs after the call, so the replacement cannot have been answered yet. An expired
    // ad therefore gives three lines at once: the old ad destroyed, a new load begun, and not
    // ready reported.
    std::vector<std::string> want = GetParam().shows ? std::vector<std::string>{"info: Showing app open ad."}
                                                     : std::vector<std::string>{"info: Destroying app open ad.", "info: Loading app open ad Tarvik.",
                                                                                "error: App open ad is not ready yet."};
    EXPECT_EQ(r.AdLines(from), want);
}

// The two middle cases fix the boundary: at 14399 s the ad still shows, at 14400 s it counts as
// expired, so the limit itself is already too old.
INSTANTIATE_TEST_SUITE_P(Ads, AdExpiry,
                         ::testing::Values(ExpiryCase{"JustLoaded", 0, true}, ExpiryCase{"OneSecondShortOfFourHours", 4 * 3600 - 1, true},
                                           ExpiryCase{"AtFourHours", 4 * 3600, false}, ExpiryCase{"ADayLater", 24 * 3600, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- one manager ----

TEST(AdManagerInstance, ASecondManagerDestroysItsOwnObject) {
    Started r;
    ADManager* first = r.manager();
    GameObject* second = r.e.CreateObject("SecondManager");
    // The reference turns false once the object is destroyed, whereas the raw pointer would be
    // left dangling and could not be tested.
    Ref<GameObject> secondRef = second;
    second->AddComponent<ADManager>();
    r.Frames(2);
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(ADManager::Instance(r.e), first);
    // Still the one line from start-up, so the second manager went away without gathering consent.
    EXPECT_EQ(r.CountOf("Google Mobile Ads gathering consent."), 1);
}

TEST(AdManagerInstance, IsNoneWithoutAManagerAndCallersCarryOn) {
    test::AdRig r;
    // Opening the level directly skips the start-up scene that brings the manager. The frames that
    // follow check that the level's own objects run without one.
    ASSERT_TRUE(r.Start("Level1"));
    EXPECT_EQ(ADManager::Instance(r.e), nullptr);
    r.Frames(5);
    ASSERT_NE(r.e.FindPath("Canvas/GamePlay/PauseButton"), nullptr);
}

TEST(AdManagerInstance, FindsAManagerNotYetRegistered) {
    Started r;
    ADManager* m = r.manager();
    // Clears the registration while the object lives on, so Instance has to search for it. The
    // last check shows that the result is stored again for later calls.
    ADManager::_instance = nullptr;
    EXPECT_EQ(ADManager::Instance(r.e), m);
    EXPECT_EQ(ADManager::_instance.get(), m);
}

// ---- nothing reaches a destroyed ad or manager ----

struct GoneCase {
    const char* name;
    // A plain function pointer is enough because the lambdas below capture nothing; all they need
    // comes in through the fixture.
    void (*destroy)(Started& r);
};

void PrintTo(const GoneCase& c, std::ostream* out) { *out << c.name; }

class AdGone : public ::testing::TestWithParam<GoneCase> {};

TEST_P(AdGone, NoCallbackArrivesAfterwards) {
    Started r;
    r.m().ShowAdMOBINTERRIAL();  // on screen; its events come next frame
    GetParam().destroy(r);
    size_t from = r.LineCount();
    r.Seconds(3);
    // The prefix picks out event lines such as the closed one. A replacement's own answer reads
    // "info:  admob Interstitial ad loaded", which does not match, so the reload case may log it.
    for (const std::string& line : r.AdLines(from)) EXPECT_FALSE(line.starts_with("info: Interstitial ad")) << line;
}

INSTANTIATE_TEST_SUITE_P(Ads, AdGone,
                         ::testing::Values(GoneCase{"TheAdDestroyed", [](Started& r) { r.m().DestroyAdMOBINTERTIAL(); }},
                                           GoneCase{"TheAdReplacedByALoad", [](Started& r) { r.m().LoadADMOBINTERTIAL(); }},
                                           GoneCase{"TheManagerDestroyed", [](Started& r) { r.e.Destroy(&r.m().gameObject()); }}),
                         [](const auto& info) { return std::string(info.param.name); });

// Stricter than the test above: with the manager gone, no ad line at all may follow, not even the
// answer to the load that was pending.
TEST(AdGone, ALoadAnsweredAfterTheManagerWentLogsNothing) {
    Started r;
    r.m().LoadADMOBINTERTIAL();
    r.e.Destroy(&r.m().gameObject());
    size_t from = r.LineCount();
    r.Seconds(2);
    EXPECT_TRUE(r.AdLines(from).empty()) << testing::PrintToString(r.AdLines(from));
}

// Two loads in flight: the second answer replaces the first ad, which is destroyed, not lost.
TEST(AdOverlap, TheReplacedAdIsDestroyed) {
    Started r;
    // Empties the slot first, so neither load has an old ad to remove. The single destroy line
    // expected below then belongs to the first answer, which is dropped after the second has been
    // logged.
    r.m().DestroyAdMOBINTERTIAL();
    r.m().LoadADMOBINTERTIAL();
    r.m().LoadADMOBINTERTIAL();
    size_t from = r.LineCount();
    r.Seconds(1);
    EXPECT_EQ(r.AdLines(from), (std::vector<std::string>{"info:  admob Interstitial ad loaded with response", "info:  admob Interstitial ad loaded with response",
                                                          "info: Destroying admob  interstitial ad."}));
    ASSERT_NE(r.m()._interstitialAd, nullptr);
}

// ---- one initialisation, one hand-over ----

TEST(AdOnce, ConsentKeptFromAnEarlierRunStartsTheSdkOnce) {
    test::AdRig r;
    AdProfile p = r.net.profile();
    // Ads are allowed before the consent answer arrives, so the SDK can start early. The answer
    // that follows must not start it, the loads or the hand-over a second time.
    p.canRequestAdsAtStart = true;
    r.net.SetProfile(p);
    ASSERT_TRUE(r.Start());
    r.Seconds(7);
    EXPECT_EQ(r.CountOf("Google Mobile Ads initialization complete."), 1);
    EXPECT_EQ(r.CountOf("Loading admob interstitial ad Process."), 1);
    EXPECT_EQ(r.CountOf("Showing app open ad."), 1) << "one hand-over";
}

TEST(AdOnce, AConsentErrorThatStillAllowsAdsHandsOverOnce) {
    test::AdRig r;
    // Loaded separately because it is edited before use; it replaces the rig's default profile
    // before the start. The edit keeps the consent error but permits ads, so the error and the
    // permission must lead to one hand-over between them.
    AdProfile p = ad_profile::Load("consent-error", r.e.resources().contentDir(), r.g.log);
    p.canRequestAds = true;
    r.net.SetProfile(p);
    ASSERT_TRUE(r.Start());
    r.Seconds(4);
    EXPECT_EQ(r.CountOf("Google Mobile Ads initialization complete."), 1);
    r.Seconds(3);
    EXPECT_EQ(r.CountOf("Showing app open ad."), 1);
    EXPECT_EQ(r.scene(), "Main Menu");
}

// The counts include the fixture's own start: two rounds of consent and two app-open showings, one
// per hand-over, against a single SDK initialisation.
TEST(AdOnce, AResetGathersAgainAndHandsOverOnceMore) {
    Started r;
    r.m().ResetConsent();
    r.Seconds(6);
    EXPECT_EQ(r.CountOf("Google Mobile Ads gathering consent."), 2);
    EXPECT_EQ(r.CountOf("Google Mobile Ads initialization complete."), 1) << "the SDK started once";
    EXPECT_EQ(r.CountOf("Showing app open ad."), 2);
}

// ---- banners ----

TEST(AdBanner, ShowAndHideTheSmallBanner) {
    Started r;
    ASSERT_NE(r.m()._bannerViewSmall, nullptr);
    size_t from = r.LineCount();
    r.m().ShowAdmobSmallBanner();
    EXPECT_TRUE(r.m()._bannerViewSmall->visible());
    r.m().HideAdmobSmallBanner();
    EXPECT_FALSE(r.m()._bannerViewSmall->visible());
    EXPECT_EQ(r.AdLines(from), (std::vector<std::string>{"info: Showing banner view.", "info: Hiding banner view."}));
}

TEST(AdBanner, AReloadReusesTheViewAndHidesIt) {
    Started r;
    // Kept from before the reload so that the comparison below can tell a reused view from a new
    // one.
    auto view = r.m()._bannerViewSmall;
    r.m().ShowAdmobSmallBanner();
    r.m().LoadAdBannerSmall();
    EXPECT_EQ(r.m()._bannerViewSmall, view);
    EXPECT_FALSE(view->visible());
}

TEST(AdBanner, TheLargeBannerDoesNothingBeforeItsFirstLoad) {
    Started r;
    size_t from = r.LineCount();
    GameObject* panel = r.e.CreateObject("Panel");
    panel->AddComponent<game::recbanner>();
    // Switching the panel off and on is what asks for the large banner. Before the first load the
    // request must leave no line; after it, the same switch makes the view visible.
    panel->SetActive(false);
    panel->SetActive(true);
    EXPECT_TRUE(r.AdLines(from).empty());
    r.m().LoadAdRECBANNER();
    r.Seconds(1);
    panel->SetActive(false);
    panel->SetActive(true);
    EXPECT_TRUE(r.m()._bannerViewrec->visible());
    EXPECT_EQ(r.m()._bannerViewrec->position(), AdPosition::BottomLeft);
    EXPECT_EQ(r.m()._bannerViewrec->size(), AdSize::MediumRectangle);
}

} // namespace

namespace {

TEST(AdBannerMenu, LeavingTheSceneThatShowedTheSmallBannerHidesIt) {
    Started r;
    r.m().ShowAdmobSmallBanner();
    ASSERT_TRUE(r.m()._bannerViewSmall->visible());
    r.e.scenes().LoadScene("Level1");
    r.Frames(2);
    ASSERT_EQ(r.scene(), "Level1");
    EXPECT_FALSE(r.m()._bannerViewSmall->visible()) << "the menu's banner covers the gameplay scene";
    // Nothing earlier in this test hides a banner, so the one line comes from leaving the scene.
    EXPECT_EQ(r.CountOf("Hiding banner view."), 1);
}

} // namespace

namespace {

// The callers: the gameplay panels ask the manager that came with the start-up scene.
TEST(AdCallers, PauseAndWinPanelShowTheInterstitial) {
    Started r;
    r.e.scenes().LoadScene("Level1");
    r.Frames(5);
    ASSERT_EQ(r.scene(), "Level1");
    auto* ui = r.e.Service<UiSystem>();
    ASSERT_TRUE(ui->Press(*r.e.FindPath("Canvas/GamePlay/PauseButton")));
    r.Frames(2);
    // The pause stops game time, so the reload awaited below has to complete on real time.
    EXPECT_EQ(r.e.time().timeScale, 0);
    ASSERT_NE(r.net.showing(), nullptr);
    EXPECT_EQ(r.net.showing()->format(), AdFormat::Interstitial);
    EXPECT_EQ(r.CountOf("Showing admob interstitial ad."), 1);
    r.CloseAd();
    r.Seconds(1);  // the next interstitial loads while game time stands
    // Checked before the win panel opens, because without a loaded ad the second count would fail
    // for the wrong reason.
    ASSERT_NE(r.m()._interstitialAd, nullptr);
    game::GamePlayPanel::instance->winBarActivation();
    r.Frames(2);
    EXPECT_EQ(r.CountOf("Showing admob interstitial ad."), 2);
}

} // namespace
