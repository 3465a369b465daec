// The lighting setting in the shipped menu and gameplay scenes: the stored pair on a first start
// and after each toggle, the clock's day and night hours, the two looks, and toggles used while
// the game is paused.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "engine/platform/Clock.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Ui.h"
#include "game/play/GamePlayPanel.h"
#include "game/scenery/DayNightModes.h"
#include "game/scenery/gameplayDayNightModes.h"
#include "tests/support/GameEngine.h"

using namespace rc;

namespace {

constexpr const char* kMenu = "Main Menu";
constexpr const char* kLevel = "Level1";
constexpr const char* kMenuToggles = "Canvas/Settings/LightingRow/";
constexpr const char* kLevelToggles = "Canvas/PauseMenu/Card/LightingRow/";
const Color kGrey{0.502f, 0.502f, 0.502f, 1};
const Color kWhite{1, 1, 1, 1};

// A shipped scene loaded with the store seeded and the local clock at a given time.
struct LitScene {
    test::GameEngine g;
    Engine& e = *g.engine;
    KeyValueStore& store = *e.Service<KeyValueStore>();
    std::string scene;

    LitScene(const std::string& sceneName, std::optional<std::pair<int, int>> stored, const std::string& at) : scene(sceneName) {
        SetClock(at);
        if (stored) {
            store.SetInt("NaturalMode", stored->first);
            store.SetInt("NightMode", stored->second);
        }
        EXPECT_TRUE(e.scenes().LoadNow(scene));
        test::Frames(e, 1);
    }
    void SetClock(const std::string& at) { dynamic_cast<ManualClock&>(*e.Service<Clock>()).Set(*LocalDateTime::Parse(at)); }
    bool menu() const { return scene == kMenu; }
    Toggle& Nature() const { return *e.FindPath(std::string(menu() ? kMenuToggles : kLevelToggles) + "RealTimeToggle")->GetComponent<Toggle>(); }
    Toggle& Night() const { return *e.FindPath(std::string(menu() ? kMenuToggles : kLevelToggles) + "NightToggle")->GetComponent<Toggle>(); }
    // A tap: the toggle flips and runs its bound handler, as a player's touch does.
    static void Tap(Toggle& t) { t.SetIsOn(!t.isOn); }
    int Key(const char* key) const { return store.HasKey(key) ? store.GetInt(key) : -1; }
    Color Sun() const { return e.FindPath("Directional Light")->GetComponent<Light>()->color; }
    float Exposure() const { return e.Service<RenderSettings>()->skybox()->GetFloat("_Exposure", -1); }
    bool LampOn() const { return e.FindPath("Environment/NightLamp")->GetComponent<Light>()->enabled(); }
    bool LampGlows() const { return e.FindPath("Environment/NightLamp/Glow")->activeSelf(); }
    Color Material(const char* path) const { return e.resources().Load<rc::Material>(path)->color; }
    bool NightLook() const { return Sun() == kGrey; }
};

struct KeysCase {
    const char* name;
    const char* scene;
    std::optional<std::pair<int, int>> stored;  // NaturalMode, NightMode before the scene starts; none: a fresh install
    int taps;                                   // 0: none; 1: the real-time toggle; 2: the night toggle
    int natural, night;                         // the stored pair after
    bool natureOn, nightOn;                     // what the toggles show after
    bool nightLook;                             // at 10:00
    const char* damage = nullptr;               // the error line of a stored pair that is no setting
};

std::ostream& operator<<(std::ostream& os, const KeysCase& c) { return os << c.name; }

class DayNightKeys : public ::testing::TestWithParam<KeysCase> {};

TEST_P(DayNightKeys, StoreOnePairAndShowItOnTheToggles) {
    const KeysCase& c = GetParam();
    LitScene s(c.scene, c.stored, "2026-12-24T10:00:00");
    if (c.taps == 1) LitScene::Tap(s.Nature());
    if (c.taps == 2) LitScene::Tap(s.Night());
    EXPECT_EQ(s.Key("NaturalMode"), c.natural);
    EXPECT_EQ(s.Key("NightMode"), c.night);
    EXPECT_EQ(s.Nature().isOn, c.natureOn);
    EXPECT_EQ(s.Night().isOn, c.nightOn);
    EXPECT_EQ(s.NightLook(), c.nightLook);
    if (c.damage) {
        EXPECT_TRUE(s.g.log.Contains(c.damage)) << s.g.FirstLine();
    }
}

const KeysCase kKeys[] = {
    {"MenuFreshInstall", kMenu, std::nullopt, 0, 1, 0, true, false, false},
    {"LevelFreshInstall", kLevel, std::nullopt, 0, 1, 0, true, false, false},
    {"MenuRealTimeKept", kMenu, std::pair{1, 0}, 0, 1, 0, true, false, false},
    {"MenuNightKept", kMenu, std::pair{0, 1}, 0, 0, 1, false, true, true},
    {"LevelNightKept", kLevel, std::pair{0, 1}, 0, 0, 1, false, true, true},
    {"MenuNightOn", kMenu, std::pair{1, 0}, 2, 0, 1, false, true, true},
    {"MenuNightOffAgain", kMenu, std::pair{0, 1}, 2, 1, 0, true, false, false},
    {"MenuRealTimeOff", kMenu, std::pair{1, 0}, 1, 0, 1, false, true, true},
    {"MenuRealTimeOn", kMenu, std::pair{0, 1}, 1, 1, 0, true, false, false},
    {"LevelNightOn", kLevel, std::pair{1, 0}, 2, 0, 1, false, true, true},
    {"LevelNightOffAgain", kLevel, std::pair{0, 1}, 2, 1, 0, true, false, false},
    {"LevelRealTimeOn", kLevel, std::pair{0, 1}, 1, 1, 0, true, false, false},
    // A damaged pair: named in an error line and left as found until the player picks a mode;
    // the toggles show the later of the four tests, the look follows the clock rule.
    {"LevelBothOn", kLevel, std::pair{1, 1}, 0, 1, 1, false, true, false,
     "gameplayDayNightModes: the stored lighting setting NaturalMode=1 NightMode=1 is neither real time nor night; left as found"},
    {"MenuBothOff", kMenu, std::pair{0, 0}, 0, 0, 0, true, false, false,
     "DayNightModes: the stored lighting setting NaturalMode=0 NightMode=0 is neither real time nor night; left as found"},
    {"MenuOddValue", kMenu, std::pair{7, 0}, 0, 7, 0, true, false, false,
     "DayNightModes: the stored lighting setting NaturalMode=7 NightMode=0 is neither real time nor night; left as found"},
    {"LevelBothOnThenNight", kLevel, std::pair{1, 1}, 2, 1, 0, true, false, false},
};

INSTANTIATE_TEST_SUITE_P(DayNight, DayNightKeys, ::testing::ValuesIn(kKeys), ::testing::PrintToStringParamName());

struct HourCase {
    const char* name;
    const char* at;
    std::pair<int, int> stored;
    bool night;
};

std::ostream& operator<<(std::ostream& os, const HourCase& c) { return os << c.name; }

class DayNightHours : public ::testing::TestWithParam<HourCase> {};

// The menu and a level agree on the hour: day until 16:59, night from 17:00, and the hours after
// midnight count as day (the setting has no morning boundary).
TEST_P(DayNightHours, TheLookFollowsTheClockInRealTimeMode) {
    const HourCase& c = GetParam();
    for (const char* scene : {kMenu, kLevel}) {
        LitScene s(scene, c.stored, c.at);
        EXPECT_EQ(s.NightLook(), c.night) << scene;
        EXPECT_FLOAT_EQ(s.Exposure(), c.night ? 0.22f : 1.f) << scene;
        EXPECT_EQ(s.e.Service<RenderSettings>()->night, c.night ? 1.f : 0.f) << scene;
    }
}

const HourCase kHours[] = {
    {"Midnight", "2026-12-24T00:00:00", {1, 0}, false},
    {"TwoAtNight", "2026-12-24T02:00:00", {1, 0}, false},
    {"Noon", "2026-12-24T12:00:00", {1, 0}, false},
    {"LastDayMinute", "2026-12-24T16:59:59", {1, 0}, false},
    {"FirstNightMinute", "2026-12-24T17:00:00", {1, 0}, true},
    {"HalfPastSix", "2026-12-24T18:30:00", {1, 0}, true},
    {"LastMinute", "2026-12-24T23:59:59", {1, 0}, true},
    {"NightModeAtNoon", "2026-12-24T12:00:00", {0, 1}, true},
    {"NightModeAtTwo", "2026-12-24T02:00:00", {0, 1}, true},
};

INSTANTIATE_TEST_SUITE_P(DayNight, DayNightHours, ::testing::ValuesIn(kHours), ::testing::PrintToStringParamName());

TEST(DayNightLevel, AtHalfPastSixTheLevelHasTheWholeNightLook) {
    LitScene s(kLevel, std::pair{1, 0}, "2026-12-24T18:30:00");
    EXPECT_EQ(s.Sun(), kGrey);
    EXPECT_TRUE(s.LampOn());
    EXPECT_TRUE(s.LampGlows());
    EXPECT_FLOAT_EQ(s.Exposure(), 0.22f);
    EXPECT_EQ(s.Material("Materials/Fence"), Color(0.8f, 0.8f, 0.8f, 1));
    EXPECT_EQ(s.Material("Materials/Ramp"), Color(0.83f, 0.83f, 0.83f, 1));
    EXPECT_TRUE(s.g.log.Contains("gameplayDayNightModes: real-time mode at 18:30: night look, sky exposure 0.22")) << s.g.FirstLine();
}

// Switched from the pause card at 11:00: the day look comes back at once, with game time stopped.
TEST(DayNightLevel, RealTimeFromThePauseCardRestoresTheDayAtOnce) {
    LitScene s(kLevel, std::pair{0, 1}, "2026-12-24T11:00:00");
    ASSERT_EQ(s.Sun(), kGrey);
    s.e.FindObjectOfType<game::GamePlayPanel>()->PauseBtn();
    ASSERT_EQ(s.e.time().timeScale, 0);
    LitScene::Tap(s.Nature());
    EXPECT_EQ(s.Sun(), kWhite);
    EXPECT_FALSE(s.LampOn());
    EXPECT_FALSE(s.LampGlows());
    EXPECT_FLOAT_EQ(s.Exposure(), 1);
    EXPECT_EQ(s.Material("Materials/Fence"), kWhite);
    EXPECT_EQ(s.Material("Materials/Ramp"), kWhite);
    test::Frames(s.e, 1);
    EXPECT_EQ(s.e.Service<RenderSettings>()->sunColor, kWhite) << "the sun hands its colour to the renderer while paused";
    test::Frames(s.e, 30);
    s.e.FindObjectOfType<game::GamePlayPanel>()->ResumeBtn();
    test::Frames(s.e, 30);
    EXPECT_EQ(s.Sun(), kWhite) << "resuming changes nothing";
    EXPECT_FLOAT_EQ(s.Exposure(), 1);
}

// The look is chosen when the level starts: 17:00 passing during play changes nothing.
TEST(DayNightLevel, ALevelStartedAt1659StaysInTheDay) {
    LitScene s(kLevel, std::pair{1, 0}, "2026-12-24T16:59:00");
    s.SetClock("2026-12-24T17:01:00");
    test::Frames(s.e, 120);
    EXPECT_EQ(s.Sun(), kWhite);
    EXPECT_FLOAT_EQ(s.Exposure(), 1);
}

// The night tints a level's ramps and rails through their shared materials, each keeping its own colour.
TEST(DayNightLevel, TheNightTintReachesEveryRampAndRail) {
    LitScene s(kLevel, std::pair{0, 1}, "2026-12-24T12:00:00");
    int tinted = 0;
    std::function<void(const Transform&)> visit = [&](const Transform& t) {
        auto* r = t.gameObject().GetComponent<MeshRenderer>();
        if (r && (r->material == s.e.resources().Load<rc::Material>("Materials/Ramp") ||
                  r->material == s.e.resources().Load<rc::Material>("Materials/Fence"))) {
            ++tinted;
            EXPECT_LT(r->drawColor().x, r->color.x) << t.gameObject().name;
        }
        for (const Transform* c : t.children()) visit(*c);
    };
    visit(s.e.FindPath("Environment/LevelParent")->transform());
    EXPECT_GT(tinted, 0);
}

TEST(DayNightMenu, TheMenuLooksFollowTheMode) {
    LitScene s(kMenu, std::pair{1, 0}, "2026-12-24T12:00:00");
    auto active = [&](const char* path) { return s.e.FindPath(path)->activeSelf(); };
    auto* background = s.e.FindPath("Canvas/DayNightBackdrop")->GetComponent<Image>();
    auto* loading = s.e.FindPath("Canvas/Loadingpanel/Backdrop/Sky")->GetComponent<Image>();
    EXPECT_EQ(background->sprite, "Sprites/SkyDay");
    EXPECT_EQ(loading->sprite, "Sprites/SkyDay");
    EXPECT_TRUE(active("Canvas/DayNightBackdrop/Sun"));
    EXPECT_FALSE(active("Canvas/DayNightBackdrop/Moon"));
    EXPECT_FALSE(active("Canvas/DayNightBackdrop/MoonHalo"));
    EXPECT_TRUE(active("Canvas/Loadingpanel/Backdrop/Sun"));
    EXPECT_FALSE(active("Canvas/Loadingpanel/Backdrop/Night"));
    LitScene::Tap(s.Night());
    EXPECT_EQ(background->sprite, "Sprites/SkyNight");
    EXPECT_EQ(loading->sprite, "Sprites/SkyNight");
    EXPECT_FALSE(active("Canvas/DayNightBackdrop/Sun"));
    EXPECT_TRUE(active("Canvas/DayNightBackdrop/Moon"));
    EXPECT_TRUE(active("Canvas/DayNightBackdrop/MoonHalo"));
    EXPECT_TRUE(active("Canvas/Loadingpanel/Backdrop/Night")) << "the loading screen's opaque night sky, with its moon";
    EXPECT_TRUE(active("Canvas/Loadingpanel/Backdrop/Night/Moon"));
    EXPECT_FALSE(active("Canvas/Loadingpanel/Backdrop/Sun"));
    EXPECT_EQ(s.Sun(), kGrey);
    EXPECT_TRUE(s.g.log.Contains("DayNightModes: night mode: night look, sky exposure 0.22"));
}

} // namespace
