// The menu in a real window under Xvfb, drawn as a finished screen (sprites in several colours,
// text); and a window run with no --scene, which starts where a player starts, on the splash.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include <stb/stb_image.h>

#include "tests/support/RunProgram.h"
#include "tests/support/TestEngine.h"

namespace {

struct Rgb {
    int r = 0, g = 0, b = 0;
};

struct Shot {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
    std::string skipReason, failure, output;
    Rgb at(int x, int y) const {
        const uint8_t* p = pixels.data() + (static_cast<size_t>(y) * width + x) * 3;
        return {p[0], p[1], p[2]};
    }
    int Count(int x0, int y0, int x1, int y1, const std::function<bool(Rgb)>& pick) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += pick(at(x, y));
        return n;
    }
};

Shot Take(const rc::test::TempDir& dir, const std::string& scene) {
    Shot shot;
    const std::string png = (dir.path() / "shot.png").string();
    std::string args = scene.empty() ? "" : "--scene " + rc::test::Quote(scene) + " ";
    args += "--frames 40 --window 540x960 --data-dir ";
    args.append(rc::test::Quote(dir.path())).append(" --screenshot ").append(rc::test::Quote(png));
    rc::test::WindowResult ran = rc::test::RunProgramInWindow(args);
    shot.output = ran.out;
    shot.skipReason = ran.skipReason;
    if (!shot.skipReason.empty()) return shot;
    if (ran.exitCode != 0) shot.failure = "exit code " + std::to_string(ran.exitCode) + ":\n" + ran.out;
    int channels = 0;
    std::unique_ptr<stbi_uc, void (*)(void*)> data(stbi_load(png.c_str(), &shot.width, &shot.height, &channels, 3), stbi_image_free);
    if (!data) {
        shot.failure += "no screenshot was saved; the program said:\n" + ran.out;
        return shot;
    }
    shot.pixels.assign(data.get(), data.get() + static_cast<size_t>(shot.width) * shot.height * 3);
    return shot;
}

class MenuWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = std::make_unique<rc::test::TempDir>();
        shot_ = std::make_unique<Shot>(Take(*dir_, "Main Menu"));
    }
    static void TearDownTestSuite() {
        shot_.reset();
        dir_.reset();
    }
    void SetUp() override {
        if (!shot_->skipReason.empty()) GTEST_SKIP() << shot_->skipReason;
        ASSERT_TRUE(shot_->failure.empty()) << shot_->failure;
        ASSERT_EQ(shot_->width, 540);
        ASSERT_EQ(shot_->height, 960);
    }
    static const Shot& shot() { return *shot_; }

private:
    static inline std::unique_ptr<rc::test::TempDir> dir_;
    static inline std::unique_ptr<Shot> shot_;
};

bool Green(Rgb c) { return c.g > 140 && c.g > c.r + 50 && c.g > c.b + 50; }
bool Orange(Rgb c) { return c.r > 200 && c.g > 90 && c.g < 190 && c.b < 80; }
bool Blue(Rgb c) { return c.b > 170 && c.b > c.r + 60; }
bool Red(Rgb c) { return c.r > 170 && c.g < 110 && c.b < 130; }
bool Gold(Rgb c) { return c.r > 200 && c.g > 150 && c.b < 90; }
bool White(Rgb c) { return c.r > 225 && c.g > 225 && c.b > 225; }

// Window 540x960 shows the 1080x1920 canvas at half size.
TEST_F(MenuWindow, ShowsThePlayButtonInTheMiddle) {
    EXPECT_GT(shot().Count(200, 380, 340, 520, Green), 8000) << "the round play button";
    // The gameplay scene would show its level label here instead of the title ribbon.
    EXPECT_GT(shot().Count(100, 140, 440, 220, Red), 8000) << "the title ribbon";
}

TEST_F(MenuWindow, DrawsTheButtonsInTheirColours) {
    EXPECT_GT(shot().Count(70, 640, 150, 720, Orange), 2000) << "shop";
    EXPECT_GT(shot().Count(230, 640, 310, 720, Blue), 2000) << "levels";
    EXPECT_GT(shot().Count(20, 15, 70, 65, Gold), 600) << "the coin of the balance";
}

TEST_F(MenuWindow, DrawsText) {
    EXPECT_GT(shot().Count(150, 150, 390, 205, White), 600) << "the title";
    EXPECT_GT(shot().Count(220, 550, 320, 590, White), 300) << "the play caption";
    EXPECT_GT(shot().Count(60, 735, 160, 762, White), 100) << "the shop caption";
}

// No --scene: the window starts on the splash, where the ad manager gathers consent.
TEST(StartupWindow, AWindowWithNoSceneStartsOnTheSplash) {
    rc::test::TempDir dir;
    Shot shot = Take(dir, "");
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
