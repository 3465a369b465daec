/*
 * Checks how the level select turns stored level states into button looks, fills them on a first
 * run, and records a win. LevelSelect seeds the store, builds the buttons as laid out, then starts
 * the script and runs one frame. Store keys count levels from 0, and the states are 0 for locked,
 * 1 for unlocked and 2 for completed. A win reaches the script through SelectedLevel and the
 * _levelCompleted flag, which it handles in a later frame by updating the states and drawing the
 * buttons again.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/store/KeyValueStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/common/PlayerHolder.h"
#include "game/common/Prefs.h"
#include "game/progress/lvlLocUnlock.h"
#include "tests/support/GameEngine.h"

using namespace rc;
using game::lvlLocUnlock;

namespace {

// A level select of `buttons` buttons as the menu lays them out (locked: own image and caption
// off, not pressable, the lock image on "img"), over a store holding `stored` before it starts.
struct LevelSelect {
    test::GameEngine g;
    Engine& e = *g.engine;
    KeyValueStore& store = *e.Service<KeyValueStore>();
    lvlLocUnlock* select = nullptr;
    std::vector<Button*> buttons;

    explicit LevelSelect(int count, std::map<std::string, int> stored = {}) {
        for (auto& [k, v] : stored) store.SetInt(k, v);
        GameObject* go = e.CreateObject("LevelSelect");
        // Kept inactive until the sprites and buttons are set, so the script does not start on an
        // empty list.
        go->SetActive(false);
        select = go->AddComponent<lvlLocUnlock>();
        select->lvlLocked = "Sprites/LevelLocked";
        select->lvlUnlocked = "Sprites/LevelUnlocked";
        select->lvlSelected = "Sprites/LevelSelected";
        select->lvlCompleted = "Sprites/LevelCompleted";
        for (int i = 0; i < count; ++i) {
            // Object names count from 1 while store keys count from 0: the button named Level1
            // shows the state under the key Level0.
            GameObject* b = e.CreateObject("Level" + std::to_string(i + 1));
            b->AddComponent<Image>()->enabled = false;
            auto* button = b->AddComponent<Button>();
            button->interactable = false;
            // This marker is not one of the script's sprites, so finding it later proves that the
            // button was never drawn.
            e.CreateObject("img", &b->transform())->AddComponent<Image>()->sprite = "laid out";
            e.CreateObject("2", &b->transform())->AddComponent<Text>()->enabled = false;
            buttons.push_back(button);
            select->levelButons.emplace_back(button);
        }
        go->SetActive(true);
        e.Frame(1.0 / 60);
    }
    ~LevelSelect() {
        // These values are static and outlive the engine, so they are put back for whichever test
        // runs next.
        game::PlayerHolder::chosenLevel = -1;
        game::PlayerHolder::levelAfterWin = -1;
    }

    // Packs what the script may change on a button into one string, so a single comparison covers
    // it all. An unlocked button gives "Sprites/LevelUnlocked pressable image caption"; a locked
    // one ends after "shut", as its own image and caption are off.
    std::string Look(int i) const {
        const Button& b = *buttons[i];
        std::string sprite = b.transform().Find("img")->gameObject().GetComponent<Image>()->sprite;
        bool own = b.gameObject().GetComponent<Image>()->enabled;
        bool caption = b.transform().Find("2")->gameObject().GetComponent<Text>()->enabled;
        return sprite + (b.interactable ? " pressable" : " shut") + (own ? " image" : "") + (caption ? " caption" : "");
    }
    // The fallback -99 is not a level state, so an absent key can be told from a stored 0.
    int Get(const std::string& key) { return store.GetInt(key, -99); }
};

const std::string kLocked = "Sprites/LevelLocked shut";
const std::string kUnlocked = "Sprites/LevelUnlocked pressable image caption";
const std::string kCompleted = "Sprites/LevelCompleted pressable image caption";
const std::string kSelected = "Sprites/LevelSelected pressable image caption";
const std::string kLaidOut = "laid out shut";

} // namespace

TEST(lvlLocUnlock, FirstRunUnlocksTheFirstOfNButtonsAndLocksTheRest) {
    LevelSelect s(5);
    EXPECT_EQ(s.Get("Level0"), 1);
    for (int j = 1; j < 5; ++j) EXPECT_EQ(s.Get("Level" + std::to_string(j)), 0) << j;
    EXPECT_FALSE(s.store.HasKey("Level5")) << "no key past the buttons";
    EXPECT_EQ(s.Get("Not First Run"), 1);
    EXPECT_EQ(s.Look(0), kSelected) << "SelectedLevel reads 0 when absent";
    for (int j = 1; j < 5; ++j) EXPECT_EQ(s.Look(j), kLocked) << j;
}

TEST(lvlLocUnlock, TheFillNeverRunsAgain) {
    LevelSelect s(4, {{"Not First Run", 1}, {"Level0", 2}, {"Level1", 2}, {"Level2", 1}, {"SelectedLevel", 1}});
    EXPECT_EQ(s.Get("Level0"), 2);
    EXPECT_EQ(s.Get("Level1"), 2);
    EXPECT_EQ(s.Get("Level2"), 1);
    EXPECT_FALSE(s.store.HasKey("Level3")) << "not filled: the first run is over";
    EXPECT_EQ(s.Look(0), kCompleted);
    EXPECT_EQ(s.Look(1), kSelected);
    EXPECT_EQ(s.Look(2), kUnlocked);
    EXPECT_EQ(s.Look(3), kLocked) << "an absent state reads 0";
}

TEST(lvlLocUnlock, AFirstRunFillKeepsStatesAWinAlreadyWrote) {
    // Two wins in a row before the menu ever showed the level select: the second recorded the
    // first's completion straight away.
    LevelSelect s(4, {{"Level2", 2}, {"Level3", 1}});
    // The fill writes just the missing keys: Level0 becomes 1 and Level1 becomes 0, while the two
    // seeded states stay.
    EXPECT_EQ(s.Get("Level0"), 1);
    EXPECT_EQ(s.Get("Level1"), 0);
    EXPECT_EQ(s.Get("Level2"), 2);
    EXPECT_EQ(s.Get("Level3"), 1);
}

struct DrawCase {
    const char* name;
    int state;
    std::string look;
};

class lvlLocUnlockDraw : public ::testing::TestWithParam<DrawCase> {};

TEST_P(lvlLocUnlockDraw, StoredStateGivesTheLook) {
    const DrawCase& c = GetParam();
    // Selecting level 0 keeps the selected look off button 1, where it would hide the state under
    // test.
    LevelSelect s(3, {{"Not First Run", 1}, {"SelectedLevel", 0}, {"Level1", c.state}});
    EXPECT_EQ(s.Look(1), c.look);
    EXPECT_EQ(s.Get("Level1"), c.state) << "drawing writes nothing";
}

// States other than 0, 1 and 2 leave the button exactly as the menu laid it out, so it cannot be
// pressed.
INSTANTIATE_TEST_SUITE_P(States, lvlLocUnlockDraw,
                         ::testing::Values(DrawCase{"Locked", 0, kLocked}, DrawCase{"Unlocked", 1, kUnlocked}, DrawCase{"Completed", 2, kCompleted},
                                           DrawCase{"ThreeLeftAsLaidOut", 3, kLaidOut}, DrawCase{"NegativeLeftAsLaidOut", -1, kLaidOut},
                                           DrawCase{"HugeLeftAsLaidOut", 2147483647, kLaidOut}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(lvlLocUnlock, TheSelectedLevelIsDrawnSelectedWhateverItsState) {
    LevelSelect s(3, {{"Not First Run", 1}, {"SelectedLevel", 2}, {"Level0", 2}, {"Level2", 0}});
    EXPECT_EQ(s.Look(2), kSelected);
    EXPECT_EQ(s.Look(0), kCompleted);
}

struct CompletionCase {
    const char* name;
    int buttons;
    int selected;
    std::map<std::string, int> before;
    std::map<std::string, int> after;  // -99: absent
};

class lvlLocUnlockCompletion : public ::testing::TestWithParam<CompletionCase> {};

// The flag is raised after the level select has started, and the next frame handles it. With level
// 0 selected, Level0 goes from 1 to 2 and Level1 from 0 to 1, while Level2 stays absent. A next
// level already at 1 or 2 keeps its state.
TEST_P(lvlLocUnlockCompletion, RecordsTheSelectedLevelAndUnlocksTheNext) {
    const CompletionCase& c = GetParam();
    std::map<std::string, int> stored = c.before;
    // Marks the first run as over; otherwise the fill would write the missing keys and the cases
    // that expect them absent or unlock them would prove nothing.
    stored["Not First Run"] = 1;
    stored["SelectedLevel"] = c.selected;
    LevelSelect s(c.buttons, stored);
    s.store.SetInt("_levelCompleted", 1);
    s.e.Frame(1.0 / 60);
    for (auto& [key, value] : c.after) EXPECT_EQ(s.Get(key), value) << key;
    // The flag is cleared once handled, so the same win is not recorded again in the next frame.
    EXPECT_EQ(s.Get("_levelCompleted"), 0);
    EXPECT_EQ(s.Look(c.selected), kSelected);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, lvlLocUnlockCompletion,
    ::testing::Values(CompletionCase{"FirstLevelUnlocksTheSecond", 4, 0, {{"Level0", 1}, {"Level1", 0}}, {{"Level0", 2}, {"Level1", 1}, {"Level2", -99}}},
                      CompletionCase{"ACompletedNextStaysCompleted", 4, 1, {{"Level1", 1}, {"Level2", 2}}, {{"Level1", 2}, {"Level2", 2}}},
                      CompletionCase{"AnUnlockedNextStaysUnlocked", 4, 1, {{"Level1", 2}, {"Level2", 1}}, {{"Level1", 2}, {"Level2", 1}}},
                      CompletionCase{"TheLastLevelWritesTheKeyPastTheButtons", 4, 3, {{"Level3", 1}}, {{"Level3", 2}, {"Level4", 1}}},
                      CompletionCase{"AnAbsentNextReadsLockedAndIsUnlocked", 4, 2, {}, {{"Level2", 2}, {"Level3", 1}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(lvlLocUnlock, ACompletionShowsAtOnce) {
    LevelSelect s(3, {{"Not First Run", 1}, {"SelectedLevel", 0}, {"Level0", 1}, {"Level1", 0}});
    EXPECT_EQ(s.Look(1), kLocked);
    s.store.SetInt("_levelCompleted", 1);
    s.e.Frame(1.0 / 60);
    EXPECT_EQ(s.Look(1), kUnlocked) << "the buttons are drawn again, not only at the next visit";
}

struct OutsideCase {
    const char* name;
    int selected;
};

class lvlLocUnlockSelectedOutside : public ::testing::TestWithParam<OutsideCase> {};

TEST_P(lvlLocUnlockSelectedOutside, NoButtonIsSelectedAndNoCompletionIsInvented) {
    const int selected = GetParam().selected;
    LevelSelect s(3, {{"Not First Run", 1}, {"SelectedLevel", selected}, {"Level0", 1}, {"Level1", 0}, {"Level2", 0}});
    EXPECT_EQ(s.Look(0), kUnlocked);
    EXPECT_EQ(s.Look(1), kLocked);
    s.store.SetInt("_levelCompleted", 1);
    // Drops what was logged during setup, so the count below covers just these three frames.
    s.g.log.ClearCaptured();
    test::Frames(s.e, 3);
    ASSERT_EQ(s.g.log.Captured().size(), 1u) << "told once, not every frame";
    EXPECT_EQ(s.g.log.Captured()[0].text,
              "lvlLocUnlock: SelectedLevel " + std::to_string(selected) + " is not a level (0..2); its completion is not recorded");
    EXPECT_EQ(s.Get("_levelCompleted"), 0);
    EXPECT_FALSE(s.store.HasKey("Level" + std::to_string(selected)));
    EXPECT_FALSE(s.store.HasKey("Level3"));
    // For a selection of -1 the next key is Level0, which is seeded and rightly exists, so the
    // second condition leaves it out. For 3 and 1000 the keys Level4 and Level1001 must be absent.
    EXPECT_FALSE(s.store.HasKey("Level" + std::to_string(selected + 1)) && selected + 1 > 2);
    EXPECT_EQ(s.Get("Level0"), 1);
    EXPECT_EQ(s.Get("Level1"), 0);
}

INSTANTIATE_TEST_SUITE_P(Values, lvlLocUnlockSelectedOutside,
                         ::testing::Values(OutsideCase{"PastTheLast", 3}, OutsideCase{"FarPast", 1000}, OutsideCase{"Negative", -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(lvlLocUnlock, ASecondLevelSelectRemovesItself) {
    LevelSelect s(2);
    // A Ref reads as null once its object is destroyed, which a plain pointer could not show.
    Ref<GameObject> other(s.e.CreateObject("Other"));
    other->AddComponent<lvlLocUnlock>();
    s.e.Frame(1.0 / 60);
    EXPECT_FALSE(other.get());
    EXPECT_EQ(lvlLocUnlock::instance.get(), s.select);
}

TEST(lvlLocUnlock, TheMenuStartClearsAChosenLevel) {
    game::PlayerHolder::chosenLevel = 3;
    game::PlayerHolder::levelAfterWin = 4;
    // Only the start of the level select can have cleared the values by the time they are checked,
    // because the fixture's destructor runs afterwards.
    LevelSelect s(2);
    EXPECT_EQ(game::PlayerHolder::chosenLevel, -1);
    EXPECT_EQ(game::PlayerHolder::levelAfterWin, -1);
}

TEST(lvlLocUnlock, AWinWithACompletionStillPendingRecordsThatOneFirst) {
    test::GameEngine g;
    game::Prefs prefs(*g.engine);
    game::lvlLocUnlock::RecordWin(prefs, 2);
    EXPECT_EQ(prefs.GetInt("SelectedLevel"), 2);
    EXPECT_EQ(prefs.GetInt("_levelCompleted"), 1);
    EXPECT_FALSE(prefs.HasKey("Level2")) << "left for the level select";
    // SelectedLevel holds one win at a time, so level 2 has to be recorded before 4 replaces it,
    // or its completion would be lost. Level2 becomes 2 and Level3 becomes 1 now, and level 4 is
    // the one left pending.
    game::lvlLocUnlock::RecordWin(prefs, 4);
    EXPECT_EQ(prefs.GetInt("Level2"), 2);
    EXPECT_EQ(prefs.GetInt("Level3"), 1);
    EXPECT_EQ(prefs.GetInt("SelectedLevel"), 4);
    EXPECT_EQ(prefs.GetInt("_levelCompleted"), 1);
}
