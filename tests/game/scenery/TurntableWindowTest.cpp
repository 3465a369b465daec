// The menu's turntable in a real window under Xvfb: the ball the store names is drawn on its
// pedestal above the play button (the menu window test sees ball 0 there on a first start).
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/Clock.h"
#include "engine/store/KeyValueStore.h"
#include "tests/support/WindowShot.h"

namespace {

namespace fs = std::filesystem;

using rc::test::Rgb;
using rc::test::WindowShot;

// Ball 1 (deep blue with white dots) bought and chosen.
void StoreChosenBall(const fs::path& dataDir) {
    rc::Log log;
    rc::SystemClock clock;
    auto store = rc::KeyValueStore::Open(dataDir / "settings.db", log, clock);
    store->SetInt("Ball1", 2);
    store->SetInt("ballSelected", 1);
    ASSERT_TRUE(store->Save());
}

WindowShot TakeMenu(const rc::test::TempDir& dir) {
    StoreChosenBall(dir.path() / "data");
    std::string args = "--scene 'Main Menu' --frames 40 --window 540x960 --data-dir ";
    args.append(rc::test::Quote(dir.path() / "data"));
    return rc::test::TakeWindowShot(args, dir.path() / "turntable.png", true);
}

using TurntableWindow = rc::test::SharedWindowShot<TakeMenu, true>;

bool DeepBlue(Rgb c) { return c.r < 90 && c.b > 110 && c.b > c.g + 60; }
bool Red(Rgb c) { return c.r > 100 && c.r > c.g + 70 && c.r > c.b + 70; }
bool Gold(Rgb c) { return c.r > 180 && c.g > 120 && c.b < 110 && c.r > c.b + 100; }

// Window pixels (the 1080x1920 canvas at half size): the ball's middle, and the pedestal's
// rim under it.
constexpr int kBallX0 = 235, kBallY0 = 295, kBallX1 = 305, kBallY1 = 365;

TEST_F(TurntableWindow, DrawsTheStoredBallOnThePedestal) {
    EXPECT_GT(shot().Count(kBallX0, kBallY0, kBallX1, kBallY1, DeepBlue), 2500) << "ball 1 fills the middle of the turntable";
    EXPECT_LT(shot().Count(kBallX0, kBallY0, kBallX1, kBallY1, Red), 50) << "not ball 0";
    EXPECT_GT(shot().Count(200, 395, 340, 425, Gold), 1500) << "the pedestal";
    EXPECT_NE(shot().output.find("info: turntable: ball 1"), std::string::npos) << shot().output;
}

} // namespace
