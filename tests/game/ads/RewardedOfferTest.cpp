#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Ui.h"
#include "game/common/Prefs.h"
#include "game/ads/RewardedOffer.h"
#include "tests/game/ads/AdRig.h"

using namespace rc;
using game::RewardedOffer;

namespace {

// Counts the grants a reward control runs.
class RewardProbe : public Behaviour {
public:
    int grants = 0;
    void Grant() { ++grants; }
};

// A reward control on a panel, the ads started on a profile (or no ad manager at all).
struct OfferRig : test::AdRig {
    RewardProbe* probe = nullptr;
    RewardedOffer* offer = nullptr;
    GameObject* panel = nullptr;
    Text* status = nullptr;
    Text* caption = nullptr;
    GameObject* mark = nullptr;

    OfferRig(std::string_view profile, bool withManager, bool repeatable = false) : test::AdRig(profile) {
        e.types().Add<RewardProbe>("RewardProbe").Op("Grant", &RewardProbe::Grant);
        EXPECT_TRUE(Start(withManager ? "Startup" : "Level1"));
        if (withManager) {
            Seconds(6);  // handed over to the menu
            net.CloseShowing();
            Seconds(1);
        }
        GameObject* holder = e.CreateObject("Probe");
        probe = holder->AddComponent<RewardProbe>();
        panel = e.CreateObject("Panel");
        panel->SetActive(false);
        GameObject* button = e.CreateObject("Offer", &panel->transform());
        button->AddComponent<Button>();
        mark = e.CreateObject("AdMark", &button->transform());
        caption = e.CreateObject("Label", &button->transform())->AddComponent<Text>();
        status = e.CreateObject("Status", &button->transform())->AddComponent<Text>();
        offer = button->AddComponent<RewardedOffer>();
        offer->onRewarded = {UiAction{holder, "Grant"}};
        offer->repeatable = repeatable;
        offer->adMark = mark;
        offer->caption = caption;
        offer->adCaption = "Watch: +200";
        offer->freeCaption = "+200";
        offer->status = status;
        panel->SetActive(true);
        Seconds(1);  // the rewarded ad the offer asked for has come
    }
    void Press() {
        offer->Watch();
        Frames(2);
    }
};

struct OfferCase {
    const char* name;
    const char* profile;
    bool withManager;
    bool closeWatched;     // the rewarded ad is played to its end before it closes
    int grants;            // after one press (and the ad, if any, closed)
    const char* status;    // what the player is told
    const char* caption;
    bool adMarkShown;
};

void PrintTo(const OfferCase& c, std::ostream* out) { *out << c.name; }

const OfferCase kOffers[] = {
    {"WatchedToItsEnd", "fill-all", true, true, 1, "", "Watch: +200", true},
    {"ClosedEarly", "fill-all", true, false, 0, "Watch the video to its end to get the reward.", "Watch: +200", true},
    {"NoFill", "no-fill", true, false, 0, "No video ready yet. Try again in a moment.", "Watch: +200", true},
    // No ad can show in these runs, so none is asked for: the reward comes on the press.
    {"ConsentDeclined", "consent-declined", true, false, 1, "", "+200", false},
    {"InitFailure", "init-failure", true, false, 1, "", "+200", false},
    {"NoAdManager", "fill-all", false, false, 1, "", "+200", false},
};

class RewardOffer : public ::testing::TestWithParam<OfferCase> {};

TEST_P(RewardOffer, GrantsOnlyWhatWasEarnedAndSaysWhy) {
    const OfferCase& c = GetParam();
    OfferRig r(c.profile, c.withManager);
    EXPECT_EQ(r.caption->text, c.caption);
    EXPECT_EQ(r.mark->activeSelf(), c.adMarkShown);
    r.Press();
    if (r.net.showing()) {
        EXPECT_EQ(r.probe->grants, 0) << "nothing is granted while the ad plays";
        r.net.CloseShowing(c.closeWatched);
        r.Frames(3);
    }
    EXPECT_EQ(r.probe->grants, c.grants);
    EXPECT_EQ(r.status->text, c.status);
    EXPECT_EQ(r.CountOf("Rewarded ad granted a reward: 1 coins"), c.closeWatched ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Ads, RewardOffer, ::testing::ValuesIn(kOffers), [](const auto& info) { return std::string(info.param.name); });

// One grant per offer: a second press, or a second watched ad, grants nothing more until the
// offer comes round again (its panel opened anew).
TEST(RewardOfferOnce, ASecondPressGrantsNothingUntilThePanelOpensAgain) {
    OfferRig r("fill-all", true);
    r.Press();
    r.net.CloseShowing(true);
    r.Frames(3);
    ASSERT_EQ(r.probe->grants, 1);
    r.Seconds(1);  // the next rewarded ad has loaded
    r.Press();
    EXPECT_EQ(r.net.showing(), nullptr) << "a spent offer shows no ad";
    EXPECT_EQ(r.probe->grants, 1);
    r.panel->SetActive(false);
    r.panel->SetActive(true);
    r.Press();
    r.net.CloseShowing(true);
    r.Frames(3);
    EXPECT_EQ(r.probe->grants, 2);
}

TEST(RewardOfferOnce, AFreeOfferGrantsOncePerOffer) {
    OfferRig r("consent-declined", true);
    r.Press();
    r.Press();
    EXPECT_EQ(r.probe->grants, 1);
}

TEST(RewardOfferOnce, ARepeatableOfferGrantsForEachWatchedAd) {
    OfferRig r("fill-all", true, true);
    for (int i = 0; i < 2; ++i) {
        r.Press();
        r.net.CloseShowing(true);
        r.Frames(3);
        r.Seconds(1);
    }
    EXPECT_EQ(r.probe->grants, 2);
}

TEST(RewardOfferOnce, AnAnswerAfterThePanelClosedGrantsNothing) {
    OfferRig r("fill-all", true);
    r.Press();
    r.panel->SetActive(false);
    r.net.CloseShowing(true);
    r.Frames(3);
    EXPECT_EQ(r.probe->grants, 0);
}

// The offer asks for a rewarded ad when it opens, so the first press of a run finds one.
TEST(RewardOfferOnce, TheFirstPressOfARunFindsAnAd) {
    OfferRig r("fill-all", true);
    EXPECT_EQ(r.CountOf("Loading rewarded ad."), 1);
    r.Press();
    EXPECT_NE(r.net.showing(), nullptr);
    EXPECT_EQ(r.CountOf("Admob Rewarded ad is not ready yet."), 0);
}

// Why nothing was granted is said on a plate of its own, shown only while there is a line;
// with statusSeconds the line goes by itself after that much real time, paused game or not.
struct StatusCase {
    const char* name;
    float statusSeconds;
    float timeScale;
    double waited;  // real seconds after the answer
    bool shown;
};

void PrintTo(const StatusCase& c, std::ostream* out) { *out << c.name; }

const StatusCase kStatusLines[] = {
    {"StaysUpJustBeforeItsTime", 4, 1, 3.9, true},
    {"GoesAfterItsTime", 4, 1, 4.1, false},
    {"GoesOnAPausedGameToo", 4, 0, 4.1, false},
    {"StaysWithoutATime", 0, 1, 30, true},
};

class RewardStatusLine : public ::testing::TestWithParam<StatusCase> {};

TEST_P(RewardStatusLine, ShowsItsPlateWhileUpAndGoesAfterItsTime) {
    const StatusCase& c = GetParam();
    OfferRig r("no-fill", true);
    GameObject* plate = r.e.CreateObject("StatusPlate", &r.panel->transform());
    r.offer->statusBox = plate;
    r.offer->statusSeconds = c.statusSeconds;
    r.panel->SetActive(false);
    r.panel->SetActive(true);
    EXPECT_FALSE(plate->activeSelf()) << "nothing to say yet";
    r.e.time().timeScale = c.timeScale;
    r.Press();
    ASSERT_EQ(r.status->text, "No video ready yet. Try again in a moment.");
    EXPECT_TRUE(plate->activeSelf());
    r.Seconds(c.waited);
    EXPECT_EQ(plate->activeSelf(), c.shown);
    EXPECT_EQ(r.status->text, c.shown ? "No video ready yet. Try again in a moment." : "");
}

INSTANTIATE_TEST_SUITE_P(Ads, RewardStatusLine, ::testing::ValuesIn(kStatusLines),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

// The shop's shortfall panel: its advert coins come through the rewarded ad.
struct ShortfallCase {
    const char* name;
    const char* profile;
    bool watched;
    int coins;
    const char* button;
    const char* shown;  // what the button shows: each line trimmed, so the lines centre on each other
    bool videoMark;
};

void PrintTo(const ShortfallCase& c, std::ostream* out) { *out << c.name; }

class ShortfallOffer : public ::testing::TestWithParam<ShortfallCase> {
protected:
    // How far the caption's centre lies right of the button's, in screen pixels.
    static float CaptionShift(test::AdRig& r) {
        auto* ui = r.e.Service<UiSystem>();
        const auto caption = ui->ScreenRect(*r.e.FindPath("Canvas/Shop/NoCoins/Card/ClickButton/Caption"));
        const auto button = ui->ScreenRect(*r.e.FindPath("Canvas/Shop/NoCoins/Card/ClickButton"));
        if (!caption || !button) return 1e9f;
        return caption->x + caption->width / 2 - (button->x + button->width / 2);
    }
};

TEST_P(ShortfallOffer, GrantsTheAdvertCoinsOnlyForAWatchedAd) {
    const ShortfallCase& c = GetParam();
    test::AdRig r(c.profile);
    ASSERT_TRUE(r.Start());
    r.Seconds(6);
    ASSERT_EQ(r.scene(), "Main Menu");
    r.net.CloseShowing();
    r.Frames(2);
    GameObject* shop = r.e.FindPath("Canvas/Shop");
    GameObject* panel = r.e.FindPath("Canvas/Shop/NoCoins");
    ASSERT_TRUE(shop && panel);
    shop->SetActive(true);
    panel->SetActive(true);
    r.Seconds(1);
    auto* label = r.e.FindPath("Canvas/Shop/NoCoins/Card/ClickButton/Caption/Label")->GetComponent<Text>();
    EXPECT_EQ(label->text, c.button);
    EXPECT_EQ(r.e.FindPath("Canvas/Shop/NoCoins/Card/ClickButton/Caption/Shown")->GetComponent<Text>()->text, c.shown);
    EXPECT_EQ(r.e.FindPath("Canvas/Shop/NoCoins/Card/ClickButton/Video")->activeSelf(), c.videoMark);
    if (c.videoMark) EXPECT_GT(CaptionShift(r), 20) << "beside the video mark, the caption stands right of the middle";
    else EXPECT_NEAR(CaptionShift(r), 0, 0.5f) << "without the video mark the caption is centred";
    auto* ui = r.e.Service<UiSystem>();
    ASSERT_TRUE(ui->Press(*r.e.FindPath("Canvas/Shop/NoCoins/Card/ClickButton")));
    r.Frames(2);
    if (r.net.showing()) {
        EXPECT_EQ(game::Prefs(r.e).GetInt("Coins"), 0);
        r.net.CloseShowing(c.watched);
        r.Frames(3);
    }
    EXPECT_EQ(game::Prefs(r.e).GetInt("Coins"), c.coins);
    if (c.coins > 0) {
        // Granted: the video mark is gone and DONE stands in the button's middle.
        EXPECT_EQ(label->text, "DONE");
        EXPECT_NEAR(CaptionShift(r), 0, 0.5f) << "DONE is centred once the video mark is gone";
    }
}

INSTANTIATE_TEST_SUITE_P(Ads, ShortfallOffer,
                         ::testing::Values(ShortfallCase{"Watched", "fill-all", true, 1000, "WATCH \n 1000", "WATCH\n1000", true},
                                           ShortfallCase{"ClosedEarly", "fill-all", false, 0, "WATCH \n 1000", "WATCH\n1000", true},
                                           ShortfallCase{"NoAdsAllowed", "consent-declined", false, 1000, "GET \n 1000", "GET\n1000", false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
