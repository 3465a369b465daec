// Renders the fixture scene in a real window under Xvfb (Mesa's software GL) and checks the
// screenshot at the places the scene puts things.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/support/WindowShot.h"

namespace rc {
namespace {

using test::Rgb;

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

test::WindowShot Take(const test::TempDir& dir, const std::string& run) {
    std::string args = run;
    args.append(" --data-dir ").append(test::Quote(dir.path())).append(" --scene Level1 --frames 30 --window 540x960");
    return test::TakeWindowShot(args, dir.path() / "x.png");
}

template <class Scene>
test::WindowShot TakeScene(const test::TempDir& dir) {
    return Take(dir, Scene::kRun);
}

// One screenshot per suite, taken with the program arguments of Scene::kRun.
template <class Scene>
using ScreenshotSuite = test::SharedWindowShot<TakeScene<Scene>>;

struct FixtureScene {
    static constexpr const char* kRun = "--content " ROLLCOURSE_TEST_FIXTURES "/render";
};

class WindowScreenshot : public ScreenshotSuite<FixtureScene> {};

bool SkyBlue(Rgb c) { return c.b > 150 && c.b > c.r + 40 && c.b > c.g + 20; }

TEST_F(WindowScreenshot, IsNotBlankAndReportsItsFrames) {
    int differing = 0;
    Rgb first = shot().at(0, 0);
    for (int y = 0; y < shot().height; y += 7)
        for (int x = 0; x < shot().width; x += 7) {
            Rgb c = shot().at(x, y);
            if (std::abs(c.r - first.r) + std::abs(c.g - first.g) + std::abs(c.b - first.b) > 60) ++differing;
        }
    EXPECT_GT(differing, 500);
    EXPECT_TRUE(Contains(shot().output, "info: frames 30, p50 ")) << shot().output;
    // The sky takes two of them: the cells where its colour is blended, and those along the
    // horizon where it is worked out at every pixel.
    EXPECT_TRUE(Contains(shot().output, "draw calls per frame 8.0")) << shot().output;
}

TEST_F(WindowScreenshot, TopRowsAreSky) {
    for (int y = 0; y < 80; y += 4)
        for (int x = 300; x < shot().width; x += 8) {
            Rgb c = shot().at(x, y);
            ASSERT_TRUE(SkyBlue(c)) << x << "," << y << ": " << c.r << " " << c.g << " " << c.b;
        }
}

struct Probe {
    const char* name;
    int x, y;  // pixels from the top left of the 540x960 window
    std::function<bool(Rgb)> expect;
};

std::ostream& operator<<(std::ostream& os, const Probe& p) { return os << p.name; }

class WindowScreenshotProbe : public WindowScreenshot, public ::testing::WithParamInterface<Probe> {};

TEST_P(WindowScreenshotProbe, ShowsWhatTheSceneHasThere) {
    const Probe& p = GetParam();
    Rgb c = shot().at(p.x, p.y);
    EXPECT_TRUE(p.expect(c)) << "at " << p.x << "," << p.y << ": " << c.r << " " << c.g << " " << c.b;
}

// Camera at (0, 2, -10) looking along +z, 60 degrees high, 540x960: a point straight ahead is
// the centre, (3, 2, 10) is 124 px right of it, the ball at (0, 0.5, 0) 125 px below it.
const Probe kProbes[] = {
    {"YellowBoxStraightAheadAtTheCentre", 270, 480, [](Rgb c) { return c.r > 150 && c.g > 150 && c.b < 80; }},
    {"RedBoxOnTheRight", 394, 480, [](Rgb c) { return c.r > 150 && c.g < 60 && c.b < 60; }},
    {"InactiveBoxOnTheLeftIsNotDrawn", 146, 480, SkyBlue},
    {"MagentaBallInTheLowerMiddle", 270, 605, [](Rgb c) { return c.r > 100 && c.b > 100 && c.g < 60; }},
    {"GreenGroundAtTheBottom", 270, 900, [](Rgb c) { return c.g > c.r + 40 && c.g > c.b + 40; }},
};
INSTANTIATE_TEST_SUITE_P(Fixture, WindowScreenshotProbe, ::testing::ValuesIn(kProbes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowScreenshot, LabelIsDrawnAtTheTopLeft) {
    int white = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 260; ++x) {
            Rgb c = shot().at(x, y);
            if (c.r > 200 && c.g > 200 && c.b > 200) ++white;
        }
    EXPECT_GT(white, 100);
}

} // namespace
} // namespace rc

namespace rc {
namespace {

// The real gameplay scene: the course, the ball and the in-level view are drawn.
struct GameplayScene {
    static constexpr const char* kRun = "--seed 10";  // seed 10 places Level1
};

class GameplayScreenshot : public ScreenshotSuite<GameplayScene> {
protected:
    static int Count(int x0, int y0, int x1, int y1, const std::function<bool(Rgb)>& pick) {
        return shot().Count(x0, y0, x1, y1, pick);
    }
};

bool Green(Rgb c) { return c.g > 150 && c.g > c.r + 40 && c.g > c.b + 40; }
bool Red(Rgb c) { return c.r > 150 && c.r > c.g + 80 && c.r > c.b + 80; }
bool White(Rgb c) { return c.r > 220 && c.g > 220 && c.b > 220; }

TEST_F(GameplayScreenshot, ShowsSkyCourseBallAndTheLevelLabel) {
    EXPECT_GT(Count(200, 700, 340, 800, Green), 5000) << "the course below the ball";
    EXPECT_GT(Count(230, 430, 310, 520, Red), 1500) << "the ball in the middle";
    EXPECT_EQ(Count(0, 200, 40, 260, Green), 0) << "sky beside the course";
    EXPECT_GT(Count(200, 15, 340, 65, White), 100) << "the level label at the top";
}

} // namespace
} // namespace rc

namespace rc {
namespace {

// A gameplay scene whose level template cannot be built.
struct BrokenLevelScene {
    static constexpr const char* kRun = "--content " ROLLCOURSE_TEST_FIXTURES "/broken-level";
};

class WindowErrorScreen : public ScreenshotSuite<BrokenLevelScene> {};

bool DarkRed(Rgb c) { return c.r > 60 && c.r < 130 && c.g < 40 && c.b < 40; }
TEST_F(WindowErrorScreen, ShowsTheFaultInsteadOfAnEmptyWorld) {
    EXPECT_TRUE(Contains(shot().output, "error: GameManager: level template 'Levels/Level1' cannot be built")) << shot().output;
    int red = 0, samples = 0;
    for (int y = 0; y < shot().height; y += 8)
        for (int x = 0; x < shot().width; x += 8, ++samples) red += DarkRed(shot().at(x, y));
    EXPECT_GT(red, samples * 8 / 10) << "the panel covers the window";
    // The title near the top and the message under it are white text.
    auto whiteIn = [&](int top, int bottom) {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < shot().width; ++x) n += White(shot().at(x, y));
        return n;
    };
    EXPECT_GT(whiteIn(96, 192), 300) << "title";
    EXPECT_GT(whiteIn(211, 330), 300) << "message";
    EXPECT_EQ(whiteIn(600, 960), 0) << "nothing of the world shows below the message";
}

} // namespace
} // namespace rc
