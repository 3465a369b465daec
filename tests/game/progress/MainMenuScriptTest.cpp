/*
 * Exercises the menu's coin label, rewards, scene change, exit panel, links, sounds and balance
 * animation on a headless engine. Many tests build a Menu, which seeds the store, loads the
 * shipped scene and runs two frames; they call the script's methods directly and read the outcome
 * from the store, the label, the log or the engine. The sound cases put the script on bare objects
 * instead, with clips of known length. Delays are counted in frames of 1/60 s.
 */
#include <gtest/gtest.h>

#include <climits>

#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Clock.h"
#include "engine/store/KeyValueStore.h"
#include "game/progress/MainMenuScript.h"
#include "game/sound/NewVolumerControllers.h"
#include "tests/support/GameEngine.h"

using game::MainMenuScript;

namespace {

// The shipped menu scene, headless, with a seeded store.
struct Menu {
    rc::test::GameEngine game;
    // Must stay below game: members are initialised in declaration order, and this pointer comes
    // from game's engine.
    rc::KeyValueStore* store = game.engine->Service<rc::KeyValueStore>();

    // Without coins the key stays absent, which is not the same as a stored 0. The seed goes in
    // before the scene loads, so the script finds it when it starts. A failed load is only an
    // EXPECT because the fatal ASSERT macros cannot be used in a constructor.
    explicit Menu(std::optional<int32_t> coins = std::nullopt) {
        if (coins) store->SetInt("Coins", *coins);
        EXPECT_TRUE(game.engine->scenes().LoadNow("Main Menu"));
        rc::test::Frames(*game.engine, 2);
    }
    MainMenuScript& script() { return *MainMenuScript::instance; }
    std::string shown() { return script().TotalCoins->text; }
};

struct CoinsCase {
    const char* name;
    int32_t stored;
    const char* shown;
};

class CoinsShown : public ::testing::TestWithParam<CoinsCase> {};

// A corrupt or hand-edited balance shows within the label's range and is never rewritten.
TEST_P(CoinsShown, ClampedOnTheLabelAndLeftAsStored) {
    Menu menu(GetParam().stored);
    EXPECT_EQ(menu.shown(), GetParam().shown);
    EXPECT_EQ(menu.store->GetInt("Coins"), GetParam().stored);
}

// The label's range is 0 to 99,999,999: INT32_MAX comes out as 99999999 and -500 as 0, while both
// ends themselves pass unchanged.
const CoinsCase kCoins[] = {
    {"Zero", 0, "0"},
    {"Some", 1234, "1234"},
    {"AtTheLimit", 99'999'999, "99999999"},
    {"Huge", INT32_MAX, "99999999"},
    {"Negative", -500, "0"},
    {"MostNegative", INT32_MIN, "0"},
};

INSTANTIATE_TEST_SUITE_P(MainMenuScript, CoinsShown, ::testing::ValuesIn(kCoins), [](const auto& info) { return info.param.name; });

TEST(MainMenuScript, AFreshInstallShowsNoCoinsAndWritesNothing) {
    Menu menu;
    // The label reads 0 for an absent balance too, so HasKey is needed to tell that opening the
    // menu stored nothing.
    EXPECT_EQ(menu.shown(), "0");
    EXPECT_FALSE(menu.store->HasKey("Coins"));
    EXPECT_FALSE(menu.store->HasKey("firstuse"));
}

TEST(MainMenuScript, EachRewardAddsExactly200) {
    Menu menu(7);
    for (int i = 1; i <= 3; ++i) {
        menu.script().rewardAwardedMM();
        EXPECT_EQ(menu.store->GetInt("Coins"), 7 + 200 * i);
        EXPECT_EQ(menu.shown(), std::to_string(7 + 200 * i));
    }
}

// The balance stops at the integer's end instead of wrapping round to a negative one.
TEST(MainMenuScript, ARewardAtTheTopOfTheRangeDoesNotWrap) {
    Menu menu(INT32_MAX - 50);
    menu.script().rewardAwardedMM();
    EXPECT_EQ(menu.store->GetInt("Coins"), INT32_MAX);
}

TEST(MainMenuScript, PlayShowsLoadingAtOnceAndLoadsAfterFiveSeconds) {
    Menu menu;
    menu.script().PLAY();
    EXPECT_TRUE(menu.script().Loadingpanel->activeSelf());
    EXPECT_EQ(menu.store->GetInt("firstuse"), 1);
    // 299 frames are about 4.98 s, just short of the delay; the 3 more below make about 5.03 s,
    // which leaves a little room for rounding.
    rc::test::Frames(*menu.game.engine, 299);
    EXPECT_EQ(menu.game.engine->scenes().GetActiveScene().name, "Main Menu");
    rc::test::Frames(*menu.game.engine, 3);
    EXPECT_EQ(menu.game.engine->scenes().GetActiveScene().name, "Level1");
}

// A second press while the first waits must not start a second load of the run.
TEST(MainMenuScript, PlayPressedTwiceSchedulesOneLoad) {
    Menu menu;
    menu.script().PLAY();
    rc::test::Frames(*menu.game.engine, 60);
    menu.script().PLAY();
    rc::test::Frames(*menu.game.engine, 250);
    ASSERT_EQ(menu.game.engine->scenes().GetActiveScene().name, "Level1");
    // The name cannot show a reload, since Level1 would replace Level1, so the scene id is
    // compared. A load from the second press, made at frame 60, would be due around frame 360; the
    // run so far is 310 frames and the next 120 reach 430.
    const uint64_t run = menu.game.engine->currentSceneId();
    rc::test::Frames(*menu.game.engine, 120);
    EXPECT_EQ(menu.game.engine->currentSceneId(), run);
}

TEST(MainMenuScript, QuitNoAndYes) {
    Menu menu;
    menu.script().Quit();
    EXPECT_TRUE(menu.script().Exitpanel->activeSelf());
    menu.script().No();
    EXPECT_FALSE(menu.script().Exitpanel->activeSelf());
    EXPECT_FALSE(menu.game.engine->quitRequested());
    menu.script().Quit();
    menu.script().Yes();
    EXPECT_TRUE(menu.game.engine->quitRequested());
    EXPECT_EQ(menu.game.engine->exitCode(), 0);
}

// Values written without a flush (the reward) are on disk once Yes has ended the app.
TEST(MainMenuScript, YesQuitsWithTheStoreFlushed) {
    std::filesystem::path file;
    {
        Menu menu(100);
        file = menu.store->File();
        menu.script().rewardAwardedMM();
        menu.script().Yes();
        menu.game.engine->Shutdown();
        // Asked before the engine is reset, because store is a raw pointer to one of that engine's
        // services.
        EXPECT_FALSE(menu.store->HasPendingChanges());
        // Read back while the data folder is still there, after the first store has let go.
        menu.game.engine.reset();
        rc::Log log;
        rc::ManualClock clock;
        auto reopened = rc::KeyValueStore::Open(file, log, clock);
        EXPECT_EQ(reopened->GetInt("Coins"), 300);
    }
}

TEST(MainMenuScript, LinksOpenTheAddressesOfTheSettingsAsset) {
    Menu menu;
    menu.script().rate();
    menu.script().Policy();
    EXPECT_TRUE(menu.game.log.Contains("opening https://rollcourse.example/store/org.rollcourse.game"));
    EXPECT_TRUE(menu.game.log.Contains("opening https://rollcourse.example/privacy"));
}

TEST(MainMenuScript, TheStartBlockerGoesByItself) {
    rc::test::GameEngine game;
    ASSERT_TRUE(game.engine->scenes().LoadNow("Main Menu"));
    // Menu is not used here because it runs two frames, and the blocker has to be seen after the
    // first. The 30 frames below are half a second.
    rc::test::Frames(*game.engine, 1);
    EXPECT_TRUE(MainMenuScript::instance->DisableMultiTouch->activeSelf());
    rc::test::Frames(*game.engine, 30);
    EXPECT_FALSE(MainMenuScript::instance->DisableMultiTouch->activeSelf());
}

} // namespace

namespace {

std::shared_ptr<const rc::AudioClip> Clip(const std::string& name, float seconds) {
    return std::make_shared<rc::AudioClip>(name, 1, std::vector<float>(static_cast<size_t>(seconds * rc::AudioClip::kSampleRate), 0.1f));
}

// The menu's effects on one source: "BUTTON" lasts 0.1 s and "BACKBUTTON" 0.3 s, so what
// still sounds 0.2 s later tells which were played.
struct SoundCase {
    const char* name;
    void (MainMenuScript::*operation)();
    int atOnce, after;  // one-shots sounding at once and 0.2 s later
};

class MenuSounds : public ::testing::TestWithParam<SoundCase> {};

TEST_P(MenuSounds, PlayTheNamedEffects) {
    rc::test::GameEngine game;
    rc::GameObject* sound = game.engine->CreateObject("SoundManager");
    auto* sfx = sound->AddComponent<rc::AudioSource>();
    auto* player = sound->AddComponent<game::NewVolumerControllers>();
    player->sfx = sfx;
    // Names and clips are matched by position, so both lists keep the same order.
    player->SFX_Names = {"BUTTON", "BACKBUTTON"};
    player->SFX_Clips = {Clip("BUTTON", 0.1f), Clip("BACKBUTTON", 0.3f)};
    auto* menu = game.engine->CreateObject("Menu")->AddComponent<MainMenuScript>();
    // Quit and No switch this panel, so it has to exist although only sounds are checked.
    menu->Exitpanel = game.engine->CreateObject("Exitpanel");
    rc::test::Frames(*game.engine, 1);
    (menu->*GetParam().operation)();
    EXPECT_EQ(sfx->oneShotsPlaying(), GetParam().atOnce);
    // 12 frames of 1/60 s make the 0.2 s that falls between the ends of the two clips.
    rc::test::Frames(*game.engine, 12);
    EXPECT_EQ(sfx->oneShotsPlaying(), GetParam().after);
}

// Counts of 2 and then 1 mean one sound of each kind; 2 and then 0 mean BUTTON twice, since a
// BACKBUTTON would still be playing.
const SoundCase kSounds[] = {
    {"QuitPlaysButtonThenBack", &MainMenuScript::Quit, 2, 1},
    {"YesPlaysButtonThenBack", &MainMenuScript::Yes, 2, 1},
    {"NoPlaysButtonTwice", &MainMenuScript::No, 2, 0},
    {"RewardPlaysButton", &MainMenuScript::rewardAwardedMM, 1, 0},
    {"MainMenuPlaysButton", &MainMenuScript::MainMenu, 1, 0},
    {"ButtonSound", &MainMenuScript::ButtonSound, 1, 0},
};

INSTANTIATE_TEST_SUITE_P(MainMenuScript, MenuSounds, ::testing::ValuesIn(kSounds), [](const auto& info) { return info.param.name; });

} // namespace

// The shop fires "NoCoinAnim" on the balance when the player is short: it jolts and settles
// back where it was.
TEST(MainMenuScript, TheBalanceShakesOnNoCoinAnimAndSettles) {
    rc::test::GameEngine game;
    ASSERT_TRUE(game.engine->scenes().LoadNow("Main Menu"));
    rc::test::Frames(*game.engine, 2);
    rc::GameObject& label = MainMenuScript::instance->TotalCoins->gameObject();
    auto* animator = label.GetComponent<rc::Animator>();
    ASSERT_NE(animator, nullptr);
    animator->SetTrigger("NoCoinAnim");
    float widest = 0;
    // The largest offset is gathered frame by frame because the shake is over by the end of these
    // 30 frames, when x is back at 0.
    for (int i = 0; i < 30; ++i) {
        rc::test::Frames(*game.engine, 1);
        widest = std::max(widest, std::abs(label.transform().localPosition().x));
    }
    EXPECT_GT(widest, 10.f);
    EXPECT_EQ(animator->currentState(), "Still");
    EXPECT_EQ(label.transform().localPosition().x, 0.f);
    EXPECT_EQ(game.log.Count(rc::LogLevel::Error), 0);
}
