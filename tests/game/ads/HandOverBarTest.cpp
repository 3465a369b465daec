// The start-up splash's loading bar while the consent form waits and while the hand-over to the
// menu runs: hidden while the player is asked, then one fill that never starts over.
#include <gtest/gtest.h>

#include "engine/ads/AdConsent.h"
#include "tests/game/ads/AdRig.h"

using namespace rc;

namespace {

constexpr const char* kBar = "Canvas/Splash/LoadingBar";
constexpr const char* kFill = "Canvas/Splash/LoadingBar/Fill";
constexpr const char* kCaption = "Canvas/Splash/Loading";

struct Splash : test::AdRig {
    Splash() {
        net.interactive = true;  // the form waits for an answer, as in a window
        EXPECT_TRUE(Start());
    }
    bool Shown(const char* path) { return e.FindPath(path) && e.FindPath(path)->activeInHierarchy(); }
    float Fill() { return e.FindPath(kFill)->transform().localScale().x; }
};

TEST(HandOverBar, IsHiddenWhileTheConsentFormWaitsAndFillsOnceAfterTheAnswer) {
    Splash s;
    for (int second = 0; second < 8; ++second) {
        s.Seconds(1);
        ASSERT_TRUE(s.net.consent().formShowing()) << "the form waits however long the player reads";
        EXPECT_FALSE(s.Shown(kBar)) << "no bar runs while nothing loads, after " << second + 1 << " s";
        EXPECT_FALSE(s.Shown(kCaption));
    }
    ASSERT_TRUE(s.net.consent().AnswerForm(true));
    s.Frames(2);
    EXPECT_TRUE(s.Shown(kBar));
    EXPECT_TRUE(s.Shown(kCaption));
    float last = s.Fill(), highest = last;
    int frames = 0;
    while (s.scene() == "Startup" && frames++ < 60 * 10) {
        s.Frames(1);
        if (s.scene() != "Startup") break;
        const float now = s.Fill();
        EXPECT_GE(now, last) << "the bar never starts over (frame " << frames << ")";
        last = now;
        highest = std::max(highest, now);
    }
    EXPECT_EQ(s.scene(), "Main Menu");
    EXPECT_GT(highest, 0.95f) << "the bar is (nearly) full when the menu comes";
}

} // namespace
