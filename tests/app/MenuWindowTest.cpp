// The menu in a real window under Xvfb, drawn as a finished screen (sprites in several colours,
// text); and a window run with no --scene, which starts where a player starts, on the splash.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/WindowShot.h"

namespace {

using rc::test::Rgb;
using rc::test::WindowShot;

WindowShot Take(const rc::test::TempDir& dir, const std::string& scene) {
    std::string args = scene.empty() ? "" : "--scene " + rc::test::Quote(scene) + " ";
    args.append("--frames 40 --window 540x960 --data-dir ").append(rc::test::Quote(dir.path()));
    return rc::test::TakeWindowShot(args, dir.path() / "shot.png", true);
}

WindowShot TakeMenu(const rc::test::TempDir& dir) { return Take(dir, "Main Menu"); }

using MenuWindow = rc::test::SharedWindowShot<TakeMenu>;

// The buttons' vivid green, not the paler meadow behind them.
bool Green(Rgb c) { return c.g > 140 && c.g > c.r + 90 && c.g > c.b + 90; }
bool Orange(Rgb c) { return c.r > 200 && c.g > 90 && c.g < 190 && c.b < 80; }
bool Blue(Rgb c) { return c.b > 170 && c.b > c.r + 60; }
bool Red(Rgb c) { return c.r > 170 && c.g < 110 && c.b < 130; }
bool Gold(Rgb c) { return c.r > 200 && c.g > 150 && c.b < 90; }
bool White(Rgb c) { return c.r > 225 && c.g > 225 && c.b > 225; }

// Window 540x960 shows the 1080x1920 canvas at half size.
TEST_F(MenuWindow, ShowsThePlayButtonInTheMiddle) {
    EXPECT_GT(shot().Count(200, 440, 340, 580, Green), 5000) << "the round play button";
    // The gameplay scene would show its level label here instead of the title ribbon.
    EXPECT_GT(shot().Count(100, 140, 440, 220, Red), 8000) << "the title ribbon";
}

TEST_F(MenuWindow, DrawsTheButtonsInTheirColours) {
    EXPECT_GT(shot().Count(70, 640, 150, 720, Orange), 2000) << "shop";
    EXPECT_GT(shot().Count(230, 640, 310, 720, Blue), 2000) << "levels";
    EXPECT_GT(shot().Count(20, 15, 70, 65, Gold), 600) << "the coin of the balance";
}

// A first start has no chosen ball: ball 0 (red with a white band) turns above the play button.
TEST_F(MenuWindow, ShowsBallZeroOnTheTurntable) {
    auto deepRed = [](Rgb c) { return c.r > 100 && c.r > c.g + 70 && c.r > c.b + 70; };
    EXPECT_GT(shot().Count(235, 295, 305, 365, deepRed), 1500) << "the ball, its white band turned any way";
}

TEST_F(MenuWindow, DrawsText) {
    EXPECT_GT(shot().Count(150, 150, 390, 205, White), 600) << "the title";
    EXPECT_GT(shot().Count(220, 585, 320, 622, White), 300) << "the play caption";
    EXPECT_GT(shot().Count(60, 735, 160, 762, White), 100) << "the shop caption";
}

// No --scene: the window starts on the splash, where the ad manager gathers consent.
TEST(StartupWindow, AWindowWithNoSceneStartsOnTheSplash) {
    rc::test::TempDir dir;
    WindowShot shot = Take(dir, "");
    if (!shot.skipReason.empty()) GTEST_SKIP() << shot.skipReason;
    ASSERT_TRUE(shot.failure.empty()) << shot.failure;
    ASSERT_EQ(shot.width, 540);
    // Blue over green, also under the dimming of the consent form when it is up already.
    auto sky = [](Rgb c) { return c.b > 50 && c.b > c.r + 30 && c.b > c.g + 20; };
    auto grass = [](Rgb c) { return c.g > 45 && c.g > c.r + 20 && c.g > c.b + 20; };
    EXPECT_GT(shot.Count(0, 0, 540, 60, sky), 540 * 60 * 9 / 10) << "the sky at the top";
    EXPECT_GT(shot.Count(0, 900, 540, 960, grass), 540 * 60 * 9 / 10) << "the ground at the foot";
    EXPECT_NE(shot.output.find("info: Google Mobile Ads gathering consent."), std::string::npos) << shot.output;
}

} // namespace
