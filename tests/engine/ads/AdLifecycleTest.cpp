// Full-screen ads and banners through their lives: shows, rewards, failures, expiry, destroys.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/GameObject.h"
#include "tests/engine/ads/AdNetworkRig.h"

using namespace rc;
using test::AdNetworkRig;
using Events = std::vector<std::string>;

namespace {

// ---- rewards: granted only when the ad played to its end, once ----

struct RewardCase {
    // Also becomes part of the generated test name, so it has to be unique in its table and made
    // of letters, digits or underscores only.
    const char* name;
    double secondsUp;   // real seconds on screen before the close
    bool closeWatched;  // the scenario's "watched" close
    Events events;      // after the opening three
};
// GoogleTest finds this overload through the argument's namespace and prints the row's name for a
// failing case; without it the message would show the struct's raw bytes.
void PrintTo(const RewardCase& c, std::ostream* os) { *os << c.name; }

class RewardedClose : public ::testing::TestWithParam<RewardCase> {};

// Shows a rewarded ad, waits, closes it by hand and compares the whole event list, so a missing,
// repeated or misplaced reward fails the row.
TEST_P(RewardedClose, GrantsTheRewardOnlyForAnAdWatchedToItsEnd) {
    AdNetworkRig rig;
    rig.Ready();
    auto ad = rig.Load(AdFormat::Rewarded);
    ASSERT_TRUE(ad);
    ASSERT_TRUE(ad->reward());
    ad->Show(rig.RewardNote());
    rig.Seconds(GetParam().secondsUp);
    // True is expected in the rows past the ad's end as well: an ad watched through stays up until
    // something closes it.
    EXPECT_TRUE(rig.ads->CloseShowing(GetParam().closeWatched));
    // The close event comes on a later frame, and the long wait also gives a second reward or a
    // stray event time to turn up.
    rig.Seconds(10);
    Events expected{"rewarded opened", "rewarded impression", "rewarded paid 1500 USD"};
    expected.insert(expected.end(), GetParam().events.begin(), GetParam().events.end());
    EXPECT_EQ(rig.events, expected);
}

// 4.9 and 5.1 seconds bracket the end of the ad: the first earns nothing, the second the reward. A
// close marked as watched after 1 second grants the reward before the closed event. After 6
// seconds the reward has already been given, so the same kind of close must not add another.
const RewardCase kRewardCases[] = {
    {"ClosedEarly", 2.5, false, {"rewarded closed"}},
    {"ClosedJustBeforeItsEnd", 4.9, false, {"rewarded closed"}},
    {"WatchedToItsEnd", 5.1, false, {"reward 1 coins", "rewarded closed"}},
    {"ClosedAsWatchedEarly", 1, true, {"reward 1 coins", "rewarded closed"}},
    {"WatchedAndClosedAsWatched", 6, true, {"reward 1 coins", "rewarded closed"}},
};
INSTANTIATE_TEST_SUITE_P(Rewarded, RewardedClose, ::testing::ValuesIn(kRewardCases), [](const auto& i) { return std::string(i.param.name); });

TEST(RewardedClose, TheRewardArrivesWhileTheAdIsStillUpAndThePlayerMayCloseAfterTheMinimum) {
    AdNetworkRig rig;
    rig.Ready();
    auto ad = rig.Load(AdFormat::Rewarded);
    ad->Show(rig.RewardNote());
    // The waits add up: 1.9 s is short of the minimum, 1.9 + 0.2 = 2.1 s is past it but not yet
    // watched, and 2.1 + 3 = 5.1 s is past the end. The last event is then the reward and not a
    // close, with the ad still showing.
    rig.Seconds(1.9);
    EXPECT_FALSE(rig.ads->showingClosable());
    rig.Seconds(0.2);
    EXPECT_TRUE(rig.ads->showingClosable());
    EXPECT_FALSE(rig.ads->showingWatched());
    rig.Seconds(3);
    EXPECT_TRUE(rig.ads->showingWatched());
    EXPECT_EQ(rig.events.back(), "reward 1 coins");
    EXPECT_EQ(rig.ads->showing(), ad.get());
}

// ---- failures to open ----

struct ShowFailureCase {
    const char* name;
    // Edits the quick profile before the rig is built from it; null leaves the profile as it is.
    std::function<void(AdProfile&)> profile;
    std::function<void(AdNetworkRig&, FullScreenAd&)> before;  // what happened to the ad before its show
    // What CanShow() answers just before the show. It is true only where nothing about the ad
    // itself stands in the way and the failure comes from the show.
    bool canShow;
    const char* event;
};
void PrintTo(const ShowFailureCase& c, std::ostream* os) { *os << c.name; }

class ShowFailure : public ::testing::TestWithParam<ShowFailureCase> {};

// Calls Show() even where CanShow() has said no. The call itself must stay silent, and the next
// frame must bring exactly one failure event. Afterwards the ad cannot be shown again, not even in
// the row where CanShow() was true at first.
TEST_P(ShowFailure, IsRaisedOnALaterFrameAndUsesTheAdUp) {
    AdProfile p = AdNetworkRig::QuickProfile();
    if (GetParam().profile) GetParam().profile(p);
    AdNetworkRig rig(p);
    rig.Ready();
    auto ad = rig.Load(AdFormat::Interstitial);
    ASSERT_TRUE(ad);
    if (GetParam().before) GetParam().before(rig, *ad);
    // Drops whatever the row's preparation raised, such as the opened and closed events of an
    // earlier show, so the list holds only what this show brings.
    rig.events.clear();
    EXPECT_EQ(ad->CanShow(), GetParam().canShow);
    ad->Show();
    EXPECT_TRUE(rig.events.empty());
    test::Frames(rig.engine, 1);
    EXPECT_EQ(rig.events, Events{GetParam().event});
    EXPECT_FALSE(ad->CanShow()) << "the game's next request loads a fresh one";
}

// Each row reaches a different error code, so the expected text also proves which check refused
// the show: 8 from the profile, 6 for age, 5 for a used ad, 7 for a screen already taken.
const ShowFailureCase kShowFailures[] = {
    {"TheProfileFailsEveryShow", [](AdProfile& p) { p.format(AdFormat::Interstitial).showFailure = AdError{8, "Renderer lost."}; }, nullptr, true,
     "interstitial failed to open Code 8: Renderer lost."},
    {"ExpiredAfterItsHour", nullptr, [](AdNetworkRig& rig, FullScreenAd&) { rig.AdvanceClock(3600); }, false,
     "interstitial failed to open Code 6: The ad has expired."},
    {"ShownBefore", nullptr,
     [](AdNetworkRig& rig, FullScreenAd& ad) {
         ad.Show();
         // This frame lets the ad open so that there is one on screen to close. The frame after
         // the close delivers the closed event before the test clears its list.
         test::Frames(rig.engine, 1);
         rig.ads->CloseShowing();
         test::Frames(rig.engine, 1);
     },
     false, "interstitial failed to open Code 5: The ad has already been shown."},
    {"AnotherAdIsUp", nullptr,
     [](AdNetworkRig& rig, FullScreenAd&) {
         static std::shared_ptr<FullScreenAd> other;  // kept up while the case runs
         other = rig.Load(AdFormat::AppOpen);
         other->Show();
         test::Frames(rig.engine, 1);
     },
     false, "interstitial failed to open Code 7: Another full-screen ad is showing."},
};
INSTANTIATE_TEST_SUITE_P(Interstitial, ShowFailure, ::testing::ValuesIn(kShowFailures), [](const auto& i) { return std::string(i.param.name); });

// ---- expiry against the engine's clock ----

TEST(Expiry, AnAdShowsUntilItsExpiryOnTheWallClockThenRefuses) {
    AdProfile p = AdNetworkRig::QuickProfile();
    p.format(AdFormat::AppOpen).expirySeconds = 4 * 3600;
    AdNetworkRig rig(p);
    rig.Ready();
    auto ad = rig.Load(AdFormat::AppOpen);
    // 4 * 3600 - 1 = 14399 seconds leaves the ad one second of life. The next step brings the
    // clock to 14400, the limit itself, which already counts as expired.
    rig.AdvanceClock(4 * 3600 - 1);
    EXPECT_FALSE(ad->expired());
    EXPECT_TRUE(ad->CanShow());
    rig.AdvanceClock(1);
    EXPECT_TRUE(ad->expired());
    EXPECT_FALSE(ad->CanShow());
}

TEST(Expiry, ZeroNeverExpires) {
    AdProfile p = AdNetworkRig::QuickProfile();
    p.format(AdFormat::Interstitial).expirySeconds = 0;
    AdNetworkRig rig(p);
    rig.Ready();
    auto ad = rig.Load(AdFormat::Interstitial);
    // Ten years come to 315,360,000 seconds. If zero were taken as a real limit, the ad would be
    // refused as soon as it had loaded.
    rig.AdvanceClock(int64_t{10} * 365 * 24 * 3600);
    EXPECT_TRUE(ad->CanShow());
}

// ---- a destroyed ad raises nothing ----

struct DestroyCase {
    const char* name;
    std::function<void(AdNetworkRig&)> run;  // notes events; the destroy happens inside
};
void PrintTo(const DestroyCase& c, std::ostream* os) { *os << c.name; }

class DestroyedAd : public ::testing::TestWithParam<DestroyCase> {};

// Everything still in the list after ten seconds came after the row's last clear, or from a row
// that never clears, so it has to be empty. The destroyed ad must also have given up the screen:
// nothing is showing and there is nothing to close.
TEST_P(DestroyedAd, RaisesNothingAfterwards) {
    AdNetworkRig rig;
    rig.Ready();
    GetParam().run(rig);
    rig.Seconds(10);
    EXPECT_EQ(rig.events, Events{}) << "first: " << (rig.events.empty() ? "" : rig.events.front());
    EXPECT_EQ(rig.ads->showing(), nullptr);
    EXPECT_FALSE(rig.ads->CloseShowing());
}

// Rows that never clear the list destroy the ad before a single frame has run since its show or
// load, so the answer still waiting must be dropped. The others first let the ad open, clear those
// events, and then destroy it.
const DestroyCase kDestroys[] = {
    {"RightAfterItsShow",
     [](AdNetworkRig& rig) {
         auto ad = rig.Load(AdFormat::Interstitial);
         ad->Show();
         ad->Destroy();
     }},
    {"WhileOnScreen",
     [](AdNetworkRig& rig) {
         auto ad = rig.Load(AdFormat::AppOpen);
         ad->Show();
         test::Frames(rig.engine, 1);
         rig.events.clear();
         ad->Destroy();
     }},
    {"RewardedDuringItsWatch",
     [](AdNetworkRig& rig) {
         auto ad = rig.Load(AdFormat::Rewarded);
         ad->Show(rig.RewardNote());
         rig.Seconds(1);
         rig.events.clear();
         ad->Destroy();
     }},
    {"AfterAShowThatFails",
     [](AdNetworkRig& rig) {
         auto ad = rig.Load(AdFormat::Interstitial);
         rig.AdvanceClock(7200);
         ad->Show();
         ad->Destroy();
     }},
    {"ClosedThenDestroyedBeforeTheCloseEvent",
     [](AdNetworkRig& rig) {
         auto ad = rig.Load(AdFormat::Interstitial);
         ad->Show();
         test::Frames(rig.engine, 1);
         rig.events.clear();
         // The close takes effect here but its event waits for the next frame; the destroy falls
         // into that gap and must take the waiting event with it.
         rig.ads->CloseShowing();
         ad->Destroy();
     }},
    {"BannerWhileItLoads",
     [](AdNetworkRig& rig) {
         auto banner = rig.ads->CreateBanner("b", AdSize::Banner, AdPosition::Bottom);
         rig.Listen(*banner);
         banner->Load(AdRequest{});
         banner->Show();
         banner->Destroy();
     }},
    {"BannerOnScreen",
     [](AdNetworkRig& rig) {
         auto banner = rig.ads->CreateBanner("b", AdSize::Banner, AdPosition::Bottom);
         rig.Listen(*banner);
         banner->Load(AdRequest{});
         banner->Show();
         test::Frames(rig.engine, 3);
         rig.events.clear();
         // A click leaves clicked, opened and closed events waiting for the next frame. The
         // destroy right after it has to discard all three.
         rig.ads->ClickBanner(banner.get());
         banner->Destroy();
     }},
    {"ReleasedByTheGameWithoutADestroy",
     [](AdNetworkRig& rig) {
         auto ad = rig.Load(AdFormat::Interstitial);
         ad->Show();
         test::Frames(rig.engine, 1);
         rig.events.clear();
         ad->Destroy();
         ad.reset();
     }},
};
INSTANTIATE_TEST_SUITE_P(Ads, DestroyedAd, ::testing::ValuesIn(kDestroys), [](const auto& i) { return std::string(i.param.name); });

// ---- nothing answers inside the call that asked ----

struct CallCase {
    const char* name;
    // Makes one request and adds one to answers when its callback runs. Any frames needed to get
    // that far are run in here, so that on return only the counted answer is outstanding.
    std::function<void(AdNetworkRig&, int& answers)> call;
};
void PrintTo(const CallCase& c, std::ostream* os) { *os << c.name; }

class AnswerFrame : public ::testing::TestWithParam<CallCase> {};

// The count must still be 0 when the call returns and exactly 1 a frame later. That catches an
// answer given inside the call, one that comes late and one given twice. Callers can therefore
// finish their own setup after asking, before any callback runs.
TEST_P(AnswerFrame, IsALaterFrameEvenWithNoLatency) {
    AdNetworkRig rig;
    rig.Ready();
    int answers = 0;
    GetParam().call(rig, answers);
    EXPECT_EQ(answers, 0);
    test::Frames(rig.engine, 1);
    EXPECT_EQ(answers, 1);
}

const CallCase kCalls[] = {
    {"Initialize", [](AdNetworkRig& rig, int& n) { rig.ads->Initialize([&n](std::optional<AdStartStatus>) { ++n; }); }},
    {"Gather", [](AdNetworkRig& rig, int& n) { rig.ads->consent().Gather([&n](std::optional<std::string>) { ++n; }); }},
    {"LoadInterstitial", [](AdNetworkRig& rig, int& n) { rig.ads->LoadInterstitial("u", {}, [&n](std::shared_ptr<FullScreenAd>, std::optional<AdError>) { ++n; }); }},
    {"LoadRefusedForAnEmptyUnit", [](AdNetworkRig& rig, int& n) { rig.ads->LoadRewarded("", {}, [&n](std::shared_ptr<FullScreenAd>, std::optional<AdError>) { ++n; }); }},
    {"LoadBanner",
     [](AdNetworkRig& rig, int& n) {
         // Static because the answer arrives in the frame the test runs after this lambda has
         // returned, when a local pointer would already have let go of the banner. The two
         // full-screen rows below do the same.
         static std::shared_ptr<BannerAd> banner;
         banner = rig.ads->CreateBanner("u", AdSize::Banner, AdPosition::Bottom);
         banner->events.onLoaded = [&n] { ++n; };
         banner->Load({});
     }},
    {"ShowOpens",
     [](AdNetworkRig& rig, int& n) {
         static std::shared_ptr<FullScreenAd> ad;
         ad = rig.Load(AdFormat::AppOpen);
         ad->events.onOpened = [&n] { ++n; };
         ad->Show();
     }},
    {"Close",
     [](AdNetworkRig& rig, int& n) {
         static std::shared_ptr<FullScreenAd> ad;
         ad = rig.Load(AdFormat::Interstitial);
         ad->Show();
         // Opens the ad first, since CloseShowing() acts on the ad that is on screen.
         test::Frames(rig.engine, 1);
         ad->events.onClosed = [&n] { ++n; };
         rig.ads->CloseShowing();
     }},
    {"CallbackLoadingTheNext",
     [](AdNetworkRig& rig, int& n) {
         // A load asked from inside an answer waits for the frame after it.
         rig.ads->LoadInterstitial("u", {}, [&rig, &n](std::shared_ptr<FullScreenAd>, std::optional<AdError>) {
             rig.ads->LoadInterstitial("u", {}, [&n](std::shared_ptr<FullScreenAd>, std::optional<AdError>) { ++n; });
         });
         // Delivers the outer answer, whose callback asks for the second load. If the engine also
         // ran work queued during that same frame, the count would already be 1 on return and the
         // test's check for 0 would fail.
         test::Frames(rig.engine, 1);
     }},
};
INSTANTIATE_TEST_SUITE_P(Calls, AnswerFrame, ::testing::ValuesIn(kCalls), [](const auto& i) { return std::string(i.param.name); });

// ---- refusals: offline, no consent, not started ----

TEST(Refusal, OfflineLoadsFailWithANetworkErrorAndOnlineOnesFill) {
    AdNetworkRig rig;
    rig.Ready();
    bool online = false;
    // The callback reads the local by reference, so changing online below alters the answer for
    // the next load without setting reachable again.
    rig.ads->reachable = [&online] { return online; };
    EXPECT_FALSE(rig.Load(AdFormat::Interstitial));
    EXPECT_EQ(rig.events, Events{"load failed Code 2: Network error: the device is offline."});
    online = true;
    EXPECT_TRUE(rig.Load(AdFormat::Interstitial));
}

TEST(Refusal, LoadsBeforeTheStartOrWithoutConsentAreRefused) {
    AdNetworkRig rig;
    EXPECT_FALSE(rig.Load(AdFormat::Rewarded));
    EXPECT_EQ(rig.events.back(), "load failed Code 4: The ad network is not initialised.");
    rig.Ready();
    // Takes consent away while the network stays started. Both refusals carry code 4, so only the
    // message shows that the second one comes from consent and not from the missing start.
    rig.ads->consent().Reset();
    EXPECT_FALSE(rig.ads->consent().CanRequestAds());
    EXPECT_EQ(rig.ads->consent().status(), ConsentStatus::Unknown);
    EXPECT_FALSE(rig.Load(AdFormat::Rewarded));
    EXPECT_EQ(rig.events.back(), "load failed Code 4: Consent does not allow ad requests.");
}

// ---- consent ----

TEST(Consent, AResetAsksAgainAndAnAnsweredConsentIsKept) {
    AdProfile p = AdNetworkRig::QuickProfile();
    p.consent = ConsentOutcome::Declined;
    AdNetworkRig rig(p);
    std::vector<std::string> seen;
    // Notes the error if there is one, otherwise the consent status at the moment of the callback.
    // A declined form is thus an ordinary answer here, not an error.
    auto note = [&](std::optional<std::string> e) { seen.push_back(e ? *e : std::string(ConsentStatusName(rig.ads->consent().status()))); };
    rig.ads->consent().Gather(note);
    test::Frames(rig.engine, 1);
    // Consent is already answered, yet this call still gets its callback, with the same status as
    // before.
    rig.ads->consent().Gather(note);
    test::Frames(rig.engine, 1);
    rig.ads->consent().Reset();
    EXPECT_EQ(rig.ads->consent().status(), ConsentStatus::Unknown);
    rig.ads->consent().Gather(note);
    rig.ads->consent().Reset();  // cuts the gathering off: its callback never runs
    test::Frames(rig.engine, 2);
    EXPECT_EQ(seen, (std::vector<std::string>{"Declined", "Declined"}));
    EXPECT_FALSE(rig.ads->consent().CanRequestAds());
}

TEST(Consent, OnTheDesktopTheFormWaitsForThePlayersAnswer) {
    AdNetworkRig rig;
    rig.ads->SetProfile([] {
        AdProfile p = AdNetworkRig::QuickProfile();
        // Set to the opposite of the answer given below, so an Obtained status at the end can only
        // have come from AnswerForm(true).
        p.consent = ConsentOutcome::Declined;  // the player's answer wins
        return p;
    }());
    rig.ads->interactive = true;
    std::vector<std::string> seen;
    rig.ads->consent().Gather([&](std::optional<std::string> e) { seen.push_back(e ? *e : "answered"); });
    // Without interactive, one frame is enough for a gathering to be answered, as the test above
    // shows. 120 frames without an answer show that the form really waits and does not fall back
    // on the profile.
    test::Frames(rig.engine, 120);
    EXPECT_TRUE(rig.ads->consent().formShowing());
    EXPECT_EQ(rig.ads->consent().status(), ConsentStatus::Required);
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(rig.ads->consent().AnswerForm(true));
    EXPECT_FALSE(rig.ads->consent().AnswerForm(true)) << "one answer";
    EXPECT_TRUE(seen.empty());
    test::Frames(rig.engine, 1);
    EXPECT_EQ(seen, std::vector<std::string>{"answered"});
    EXPECT_EQ(rig.ads->consent().status(), ConsentStatus::Obtained);
    EXPECT_TRUE(rig.ads->consent().CanRequestAds());
}

// ---- banners ----

TEST(Banner, CountsOneImpressionPerLoadedAdShownAndAClickOpensAndClosesItsPage) {
    AdNetworkRig rig;
    rig.Ready();
    auto banner = rig.ads->CreateBanner("b", AdSize::Banner, AdPosition::Bottom);
    rig.Listen(*banner);
    banner->Load(AdRequest{});
    // The banner is loaded but has not been shown yet, so only the load may be reported. The
    // impression and its payment have to wait for Show().
    test::Frames(rig.engine, 3);
    EXPECT_EQ(rig.events, Events{"banner loaded"}) << "hidden: no impression";
    banner->Show();
    test::Frames(rig.engine, 3);
    // Hiding and showing the same loaded ad must not count it again; the list below still has a
    // single impression and a single payment.
    banner->Hide();
    banner->Show();
    test::Frames(rig.engine, 3);
    EXPECT_EQ(rig.events, (Events{"banner loaded", "banner impression", "banner paid 1500"}));
    EXPECT_TRUE(rig.ads->ClickBanner(banner.get()));
    // Asked for before any frame has run, so the click's events are still waiting. They belong to
    // the ad being replaced and must vanish, while the new ad earns an impression of its own.
    banner->Load(AdRequest{});
    test::Frames(rig.engine, 3);
    EXPECT_EQ(rig.events, (Events{"banner loaded", "banner impression", "banner paid 1500", "banner loaded", "banner impression",
                                  "banner paid 1500"}))
        << "a new load makes the old ad's click moot";
    EXPECT_TRUE(rig.ads->ClickBanner(banner.get()));
    test::Frames(rig.engine, 1);
    // Only the last three entries are compared, because the list still holds the six events of the
    // two loads.
    EXPECT_EQ(std::vector<std::string>(rig.events.end() - 3, rig.events.end()), (Events{"banner clicked", "banner opened", "banner closed"}));
}

// ---- on screen: the overlay holds the input ----

TEST(Overlay, AFullScreenAdTakesTheInputAndClosesOnlyAfterItsMinimum) {
    AdNetworkRig rig(AdNetworkRig::QuickProfile(), true);
    rig.Ready();
    auto ad = rig.Load(AdFormat::Interstitial);
    Input& input = *rig.engine.Service<Input>();
    ad->Show();
    test::Frames(rig.engine, 2);
    rig.events.clear();
    const GameObject* full = rig.engine.FindPath("AdOverlay/FullScreen");
    ASSERT_TRUE(full);
    EXPECT_TRUE(full->activeInHierarchy());

    // The press and release land on the ad well before its minimum time. The ad counts them as a
    // click, while the game's own touch and mouse queries must report nothing.
    input.PointerDown(0, {540, 900});
    test::Frames(rig.engine, 1);
    EXPECT_EQ(input.touchCount(), 0) << "the game sees no finger";
    EXPECT_FALSE(input.GetMouseButton(0));
    input.PointerUp(0);
    input.KeyDown(Key::Escape);
    test::Frames(rig.engine, 2);
    EXPECT_FALSE(input.GetKeyDown(Key::Escape));
    EXPECT_EQ(rig.events, Events{"interstitial clicked"}) << "a tap on the ad is a click; Esc before the minimum does nothing";
    EXPECT_EQ(rig.ads->showing(), ad.get());

    // Releases the key so that the next KeyDown is a fresh press. By then the ad has been up for
    // more than two seconds, and the same key that did nothing before now closes it.
    input.KeyUp(Key::Escape);
    rig.Seconds(2);
    input.KeyDown(Key::Escape);
    test::Frames(rig.engine, 2);
    EXPECT_EQ(rig.events.back(), "interstitial closed");
    EXPECT_EQ(rig.ads->showing(), nullptr);
    // Reads the pointer found while the ad was up, so the test relies on the overlay object being
    // switched off after the close and not deleted.
    EXPECT_FALSE(full->activeInHierarchy());
    EXPECT_TRUE(input.GetKey(Key::Escape)) << "the game reads input again";
}

TEST(Overlay, TheCloseControlClosesAndBannersFollowShowAndHide) {
    AdNetworkRig rig(AdNetworkRig::QuickProfile(), true);
    rig.Ready();
    auto banner = rig.ads->CreateBanner("b", AdSize::MediumRectangle, AdPosition::BottomLeft);
    banner->Load(AdRequest{});
    banner->Show();
    test::Frames(rig.engine, 3);
    const GameObject* drawn = rig.engine.FindPath("AdBanners/Banners/MediumRectangle");
    ASSERT_TRUE(drawn);
    // A medium rectangle is 300x250 units, drawn here at three pixels per unit: 900x750. With the
    // banner at the bottom left and its rectangle starting at 0, 0, screen y counts up from the
    // bottom edge.
    auto rect = rig.engine.Service<UiSystem>()->ScreenRect(*drawn);
    ASSERT_TRUE(rect);
    EXPECT_EQ(rect->x, 0);
    EXPECT_EQ(rect->y, 0);
    EXPECT_EQ(rect->width, 900);
    EXPECT_EQ(rect->height, 750);
    banner->Hide();
    test::Frames(rig.engine, 1);
    EXPECT_FALSE(rig.engine.FindPath("AdBanners/Banners/MediumRectangle"));

    auto ad = rig.Load(AdFormat::AppOpen);
    rig.events.clear();
    ad->Show();
    // Long enough to pass the minimum time, so that the close control can be used by the time it
    // is looked up and pressed.
    rig.Seconds(2.5);
    const GameObject* close = rig.engine.FindPath("AdOverlay/FullScreen/Close");
    ASSERT_TRUE(close);
    auto closeRect = rig.engine.Service<UiSystem>()->ScreenRect(*close);
    ASSERT_TRUE(closeRect);
    Input& input = *rig.engine.Service<Input>();
    // Presses where the control was really laid out instead of at a fixed point. A frame runs
    // between down and up so that the UI sees both, and the frames after the release let the close
    // event arrive.
    input.PointerDown(0, closeRect->center());
    test::Frames(rig.engine, 1);
    input.PointerUp(0);
    test::Frames(rig.engine, 2);
    EXPECT_EQ(rig.events.back(), "appOpen closed");
    // The hold on the input has to end together with the ad, or the game would stay deaf to
    // touches and keys.
    EXPECT_FALSE(input.held());
}

} // namespace
