/*
 * Runs the gameplay scene's manager against level templates written to a temporary directory, and
 * checks which template it places, how it treats stored progress, and where it sends the player
 * next. LevelRun writes the files, builds the engine and fills an in-memory store. A test then
 * loads the scene, which places the level, and steps a frame, which runs Start. The chosen level,
 * the level after a win and the restart flag are static in PlayerHolder, so they outlive an engine
 * and carry over from one scene load, or one test, to the next.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/render/RenderSettings.h"
#include "engine/store/KeyValueStore.h"
#include "game/GameTypes.h"
#include "game/common/PlayerHolder.h"
#include "game/common/Prefs.h"
#include "game/play/GameManager.h"
#include "game/play/LevelReference.h"
#include "tests/support/TestEngine.h"

using namespace rc;
using game::GameManager;

namespace {

// A gameplay scene with templates 1..templates on disk and totalLevels as given.
struct LevelRun {
    // Members are destroyed in reverse order, so the engine goes before the log and the directory
    // it was configured with.
    test::TempDir dir;
    Log log;
    std::unique_ptr<Engine> engine;
    KeyValueStore* store = nullptr;

    // Writes all files first, then creates the engine, the store and its values, and last
    // registers the game types. Load must come after all of this, since the scene names its
    // components by type and the manager reads the store. Templates and totalLevels are separate
    // so that a test can make them disagree.
    LevelRun(int totalLevels, int templates, std::map<std::string, int> stored = {}, std::string skyboxes = R"(["Skyboxes/A","Skyboxes/B","Skyboxes/C"])",
        uint64_t seed = 1) {
        // Template n has a root named "Tn", which lets placed() tell by name which file was drawn.
        // Its position of z = 5 is local to the parent.
        for (int n = 1; n <= templates; ++n)
            dir.Write("resources/Levels/Level" + std::to_string(n) + ".json",
                      R"({"name":"T)" + std::to_string(n) + R"(","transform":{"position":[0,0,5]},"components":[{"type":"LevelReference","fields":{"EndPos":[1,2,3]}}]})");
        for (const char* s : {"A", "B", "C"})
            dir.Write(std::string("resources/Skyboxes/") + s + ".json", R"({"kind":"material","shader":"skybox"})");
        dir.Write("scenes/Level1.json", R"({"objects":[
            {"name":"LevelParent","transform":{"position":[10,0,0]}},
            {"name":"Player","tag":"myball","transform":{"position":[0,1,0]}},
            {"name":"GameManager","components":[{"type":"GameManager","fields":{"totalLevels":)" +
                                            std::to_string(totalLevels) + R"(,"player":"Player","position":"LevelParent","skyboxes":)" + skyboxes +
                                            R"(}}]}]})");
        dir.Write("scenes/Main Menu.json", R"({"objects":[{"name":"Menu"}]})");
        EngineConfig config = test::CapturingConfig(log, dir.path());
        config.seed = seed;
        engine = std::make_unique<Engine>(config);
        store = &engine->AddService(KeyValueStore::InMemory(log));
        for (auto& [k, v] : stored) store->SetInt(k, v);
        InstallRenderSettings(*engine);
        game::RegisterGameTypes(engine->types());
    }
    // Places the level but does not run Start. Tests that depend on Start must step a frame
    // afterwards.
    bool Load() { return engine->scenes().LoadNow("Level1"); }
    GameManager* manager() { return engine->FindPath("GameManager")->GetComponent<GameManager>(); }
    // Gives the name of the placed template's root, or an empty string when no level was placed.
    std::string placed() {
        auto* gm = manager();
        return gm->currentlvl ? gm->currentlvl->name : "";
    }
};

} // namespace

TEST(GameManager, DrawsTemplatesOneToTotalMinusOne) {
    struct Case {
        int totalLevels;
        std::set<std::string> expected;
    };
    // Five templates are on disk in each case, so only totalLevels limits the draw: 5 gives T1 to
    // T4 and never T5, and 2 gives T1 alone. A total of 1 would leave an empty range, and T1 is
    // still expected.
    for (const Case& c : {Case{2, {"T1"}}, Case{5, {"T1", "T2", "T3", "T4"}}, Case{1, {"T1"}}}) {
        std::set<std::string> seen;
        for (uint64_t seed = 1; seed <= 60; ++seed) {
            LevelRun run(c.totalLevels, 5, {}, R"(["Skyboxes/A"])", seed);
            ASSERT_TRUE(run.Load());
            seen.insert(run.placed());
        }
        // Equality checks both sides: no template outside the range was drawn, and the 60 seeds
        // together reached each one inside it.
        EXPECT_EQ(seen, c.expected) << "totalLevels " << c.totalLevels;
    }
}

TEST(GameManager, PlacesTheTemplateLocalToItsParentAndPicksASkybox) {
    std::set<std::string> skies;
    for (uint64_t seed = 1; seed <= 30; ++seed) {
        LevelRun run(2, 1, {}, R"(["Skyboxes/A","Skyboxes/B","Skyboxes/C"])", seed);
        ASSERT_TRUE(run.Load());
        GameObject* level = run.manager()->currentlvl.get();
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(level->transform().parent(), &run.engine->FindPath("LevelParent")->transform());
        // LevelParent stands at (10, 0, 0) and the template at (0, 0, 5) within it, so the world
        // position is (10, 0, 5). A template placed in world space would be at x = 0.
        EXPECT_EQ(level->transform().position(), Vec3(10, 0, 5));
        ASSERT_NE(run.engine->Service<RenderSettings>()->skybox(), nullptr);
        skies.insert(run.engine->Service<RenderSettings>()->skybox()->name);
    }
    EXPECT_EQ(skies, (std::set<std::string>{"A", "B", "C"}));
}

// The scene puts the player at height 1, and a stored firstuse of 1 lifts it by 5 to 6. With any
// other state at level 0 the ball stays and firstuse becomes 1, even over a stored 2. At level 3
// with no key, nothing is lifted and nothing is written.
TEST(GameManager, FirstUseLift) {
    struct Case {
        const char* name;
        std::map<std::string, int> stored;
        float playerY;
        bool firstuseStored;
        int firstuse;
    };
    const Case cases[] = {
        {"FirstEverRun", {}, 1.f, true, 1},
        {"FromTheMenu", {{"firstuse", 1}}, 6.f, true, 1},
        {"AbsentAtLevelThree", {{"level", 3}}, 1.f, false, 0},
        {"OtherValueAtLevelZero", {{"firstuse", 2}}, 1.f, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelRun run(2, 1, c.stored);
        ASSERT_TRUE(run.Load());
        run.engine->Frame(1.0 / 60);  // Start runs in the first frame
        EXPECT_FLOAT_EQ(run.engine->FindPath("Player")->transform().position().y, c.playerY);
        EXPECT_EQ(run.store->HasKey("firstuse"), c.firstuseStored);
        // For the case without the key, the expected 0 is what GetInt gives for an absent key,
        // which is why HasKey is checked as well.
        EXPECT_EQ(run.store->GetInt("firstuse"), c.firstuse);
        EXPECT_EQ(GameManager::instance.get(), run.manager());
    }
    // The first run writes firstuse, so the next run of the same install lifts the ball.
    LevelRun run(2, 1);
    ASSERT_TRUE(run.Load());
    run.engine->Frame(1.0 / 60);
    // The load is only requested here and takes effect in the next frame. The scene file puts the
    // player back at height 1, so 6 means a single lift.
    run.engine->scenes().LoadScene("Level1");
    run.engine->Frame(1.0 / 60);
    EXPECT_FLOAT_EQ(run.engine->FindPath("Player")->transform().position().y, 6.f);
}

// A total of 4 draws from templates 1 to 3, but only 1 and 2 exist, so some loads succeed and some
// fail. The loop reloads until template 3 comes up, at most 40 times.
TEST(GameManager, MissingTemplateLeavesCurrentLevelEmptyAndEndsTheRunWithAnError) {
    LevelRun run(4, 2);  // templates 3 is missing
    bool sawMissing = false;
    for (int i = 0; i < 40 && !sawMissing; ++i) {
        // Drops the messages of earlier loads, so those found below belong to this one.
        run.log.ClearCaptured();
        ASSERT_TRUE(run.Load());
        test::Frames(*run.engine, 3);
        if (run.placed().empty()) {
            sawMissing = true;
            EXPECT_TRUE(run.log.Contains("Resources: no resource at 'Levels/Level3'"));
            EXPECT_TRUE(run.log.Contains("GameManager: level template 'Levels/Level3' cannot be built"));
            EXPECT_TRUE(run.engine->quitRequested());
            EXPECT_EQ(run.engine->exitCode(), 1);
        } else {
            // Also shows that a quit request seen in the failing pass came from that pass, since
            // the same engine serves all of them.
            EXPECT_FALSE(run.engine->quitRequested());
        }
    }
    EXPECT_TRUE(sawMissing);
}

TEST(GameManager, NextLevelReloadsWithANewDrawAndKeepsTheLevelCounter) {
    LevelRun run(5, 4, {{"level", 2}});
    ASSERT_TRUE(run.Load());
    run.engine->Frame(1.0 / 60);
    std::set<std::string> placed{run.placed()};
    for (int i = 0; i < 20; ++i) {
        // Stops the clock as a pause would, so the check after nextLevel proves that the call
        // itself starts it again.
        run.engine->time().timeScale = 0;
        run.manager()->nextLevel();
        EXPECT_EQ(run.engine->time().timeScale, 1.f);
        run.engine->Frame(1.0 / 60);
        placed.insert(run.placed());
    }
    // With four templates and 20 reloads, a single name in the set would mean that the reload
    // repeats its draw.
    EXPECT_GT(placed.size(), 1u);
    EXPECT_EQ(run.store->GetInt("level"), 2);

    // ResetGame must open the menu even when a restart is flagged.
    game::PlayerHolder::_isRestarting = true;
    run.manager()->ResetGame();
    test::Frames(*run.engine, 3);
    EXPECT_EQ(run.engine->scenes().GetActiveScene().name, "Main Menu");
}

TEST(GameManager, RestartFlagClearsWhenTheRunStarts) {
    game::PlayerHolder::_isRestarting = true;
    LevelRun run(2, 1);
    ASSERT_TRUE(run.Load());
    // Loading alone leaves the flag up, so code that runs during the load can still see it. Start
    // clears it in the first frame.
    EXPECT_TRUE(game::PlayerHolder::_isRestarting);
    run.engine->Frame(1.0 / 60);
    EXPECT_FALSE(game::PlayerHolder::_isRestarting);
}

TEST(LevelReference, PinReplacesEndPosAtStart) {
    Log log;
    Engine engine(test::CapturingConfig(log));
    game::RegisterGameTypes(engine.types());
    GameObject* root = engine.CreateObject("root");
    auto* ref = root->AddComponent<game::LevelReference>();
    ref->EndPos = Vec3(1, 2, 3);
    GameObject* other = engine.CreateObject("other");
    auto* pinned = other->AddComponent<game::LevelReference>();
    GameObject* pin = engine.CreateObject("pin", &other->transform());
    // The pin is a child at local (0, 1, 0) of an object moved to (5, 0, 0), so its world position
    // is (5, 1, 0). The other reference has no pin and keeps the EndPos it was given.
    other->transform().SetPosition({5, 0, 0});
    pin->transform().SetLocalPosition({0, 1, 0});
    pinned->PinBallPos = &pin->transform();
    engine.Frame(1.0 / 60);
    EXPECT_EQ(ref->EndPos, Vec3(1, 2, 3));
    EXPECT_EQ(pinned->EndPos, Vec3(5, 1, 0));
}

// The menu's play control waits 5 s of game time: a menu opened with the clock stopped (from a
// paused run) would never start the next run.
TEST(GameManager, ResetGameFromAStoppedClockOpensTheMenuRunning) {
    LevelRun run(2, 1);
    ASSERT_TRUE(run.Load());
    run.engine->Frame(1.0 / 60);
    run.engine->time().timeScale = 0;
    run.manager()->ResetGame();
    test::Frames(*run.engine, 3);
    EXPECT_EQ(run.engine->scenes().GetActiveScene().name, "Main Menu");
    EXPECT_EQ(run.engine->time().timeScale, 1.f);
}

TEST(GameManager, RateMeWithoutAppLinksSaysSoAndOpensNothing) {
    LevelRun run(2, 1);
    ASSERT_TRUE(run.Load());
    run.manager()->RateMe();
    EXPECT_TRUE(run.log.Contains("GameManager: no app links set, so the store page cannot be opened"));
}

namespace {

// Leaves no chosen level behind for the next test.
struct ChosenLevelGuard {
    // Resets the static values to "no level chosen, no restart". As a destructor it also runs when
    // an ASSERT leaves the test early.
    ~ChosenLevelGuard() {
        game::PlayerHolder::chosenLevel = -1;
        game::PlayerHolder::levelAfterWin = -1;
        game::PlayerHolder::_isRestarting = false;
    }
};

} // namespace

TEST(GameManager, AChosenLevelPlaysItsOwnTemplateEveryTime) {
    ChosenLevelGuard guard;
    for (uint64_t seed = 1; seed <= 10; ++seed) {
        // Set before the load, because the level is placed while the scene loads. The index counts
        // from 0 and the templates from 1, so 2 means T3, and ten seeds show that the draw plays
        // no part.
        game::PlayerHolder::chosenLevel = 2;
        LevelRun run(5, 4, {}, R"(["Skyboxes/A"])", seed);
        ASSERT_TRUE(run.Load());
        EXPECT_EQ(run.placed(), "T3") << "level index 2 is template 3";
        EXPECT_EQ(run.manager()->placedTemplate(), 3);
    }
}

TEST(GameManager, AChosenLevelWithoutATemplateIsToldAndDrawnAtRandom) {
    ChosenLevelGuard guard;
    // Index 4 would need template 5, but a total of 5 allows only 1 to 4. The manager must log
    // this, draw a random level, and clear the choice so that it does not come back on the next
    // load.
    game::PlayerHolder::chosenLevel = 4;
    LevelRun run(5, 4);
    ASSERT_TRUE(run.Load());
    EXPECT_TRUE(run.log.Contains("GameManager: chosen level 4 has no course (templates 1..4); drawing one at random"));
    EXPECT_NE(run.placed(), "");
    EXPECT_EQ(game::PlayerHolder::chosenLevel, -1);
}

struct AfterWinCase {
    const char* name;
    int chosen;     // -1: a random run
    bool restart;   // the next load is a restart, not the next level
    // The chosenLevel expected once the next run has started, with -1 for a random one.
    int nextChosen;
    std::string nextTemplate;  // empty: any
};

class GameManagerAfterWin : public ::testing::TestWithParam<AfterWinCase> {};

// Plays one run, wins it and goes on. Choosing index 1, for example, places template 2 and stores
// SelectedLevel 1, and the next run has chosenLevel 2 and places T3. With a restart flagged, the
// same win replays index 1 and T2.
TEST_P(GameManagerAfterWin, TheNextRunPlays) {
    const AfterWinCase& c = GetParam();
    ChosenLevelGuard guard;
    game::PlayerHolder::chosenLevel = c.chosen;
    LevelRun run(5, 4);
    ASSERT_TRUE(run.Load());
    run.engine->Frame(1.0 / 60);
    // Read before nextLevel, which replaces the manager along with its scene. In a random run this
    // is the only way to know what was played.
    const int played = run.manager()->placedTemplate();
    run.manager()->LevelWon();
    EXPECT_EQ(run.store->GetInt("SelectedLevel"), played - 1) << "the level played is the one marked";
    EXPECT_EQ(run.store->GetInt("_levelCompleted"), 1);
    // Set only after the first frame, because Start clears the flag and would undo an earlier
    // value.
    game::PlayerHolder::_isRestarting = c.restart;
    run.manager()->nextLevel();
    run.engine->Frame(1.0 / 60);
    EXPECT_EQ(game::PlayerHolder::chosenLevel, c.nextChosen);
    if (!c.nextTemplate.empty()) {
        EXPECT_EQ(run.placed(), c.nextTemplate);
    }
    // The level noted for after a win must be used up or dropped by the next run, also on a
    // restart, or it would steer a later one.
    EXPECT_EQ(game::PlayerHolder::levelAfterWin, -1);
}

// A total of 5 has indexes 0 to 3. Winning index 3 leaves no template for index 4, so chosenLevel
// falls back to -1, and the empty nextTemplate skips the name check for random draws.
INSTANTIATE_TEST_SUITE_P(Runs, GameManagerAfterWin,
                         ::testing::Values(AfterWinCase{"NextOfAChosenLevelIsTheLevelAfterIt", 1, false, 2, "T3"},
                                           AfterWinCase{"ARestartReplaysTheChosenLevel", 1, true, 1, "T2"},
                                           AfterWinCase{"PastTheLastLevelRunsAreRandomAgain", 3, false, -1, ""},
                                           AfterWinCase{"ARandomRunStaysRandom", -1, false, -1, ""}),
                         [](const auto& info) { return std::string(info.param.name); });
