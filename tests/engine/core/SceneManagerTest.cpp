/*
 * Loads scenes from JSON files in a temporary directory and checks when the swap happens and what
 * outlives it. A load asked for during a frame takes effect at its end, one asked for outside a
 * frame happens at once, and an asynchronous one takes two frames. The fixture writes the files
 * before it builds the engine, and registers the component types before a test loads a scene.
 */
#include <gtest/gtest.h>

#include "tests/support/TestEngine.h"

using namespace rc;

namespace {

struct Survivor : Behaviour {
    // Shared by all instances and kept between tests in one process, so the fixture sets it back
    // to 0.
    static inline int awakes = 0;
    void Awake() override {
        ++awakes;
        engine().DontDestroyOnLoad(&gameObject());
    }
};
struct Loader : Behaviour {
    std::string next;
    void Update() override {
        if (!next.empty()) {
            engine().scenes().LoadScene(next);
            // Runs after the load request on this same component, which is sound only because the
            // swap waits until updating is over.
            next.clear();
        }
    }
};

struct Fixture {
    test::TempDir dir;
    Log log;
    std::unique_ptr<Engine> engine;
    Fixture() {
        dir.Write("scenes/Startup.json", R"({"objects":[{"name":"Keeper","components":[{"type":"Survivor"}]},{"name":"Temp","components":[{"type":"Loader"}]}]})");
        dir.Write("scenes/Main Menu.json", R"({"objects":[{"name":"Menu"}]})");
        // The type Nope is never registered, so this scene is listed and can be read, but cannot
        // be built.
        dir.Write("scenes/Level1.json", R"({"objects":[{"name":"Level","components":[{"type":"Nope"}]}]})");
        engine = std::make_unique<Engine>(test::CapturingConfig(log, dir.path()));
        engine->types().Add<Survivor>("Survivor");
        engine->types().Add<Loader>("Loader");
        Survivor::awakes = 0;
    }
};

} // namespace

TEST(SceneManager, LoadByNameAndIndexKeepingSurvivors) {
    Fixture f;
    auto& scenes = f.engine->scenes();
    EXPECT_EQ(scenes.buildList(), (std::vector<std::string>{"Startup", "Main Menu", "Level1"}));
    ASSERT_TRUE(scenes.LoadNow("Startup"));
    EXPECT_EQ(scenes.GetActiveScene().buildIndex, 0);
    ASSERT_NE(f.engine->FindPath("Temp"), nullptr);

    // Asked for inside a frame: the swap waits for the frame's end.
    f.engine->FindPath("Temp")->GetComponent<Loader>()->next = "Main Menu";
    f.engine->Frame(1.0 / 60);
    EXPECT_EQ(scenes.GetActiveScene().name, "Main Menu");
    EXPECT_EQ(f.engine->FindPath("Temp"), nullptr);
    EXPECT_NE(f.engine->FindPath("Keeper"), nullptr) << "marked to survive loads";
    EXPECT_NE(f.engine->FindPath("Menu"), nullptr);

    scenes.LoadScene(0);  // outside a frame: at once
    EXPECT_EQ(scenes.GetActiveScene().name, "Startup");
    EXPECT_EQ(Survivor::awakes, 2) << "a reload makes a second keeper; the game decides which one stays";
}

TEST(SceneManager, AsyncLoadReportsProgressThenDone) {
    Fixture f;
    auto& scenes = f.engine->scenes();
    ASSERT_TRUE(scenes.LoadNow("Startup"));
    auto op = scenes.LoadSceneAsync("Main Menu");
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(op->progress, 0.f);
    // The first frame takes progress to 0.9 with the old scene still active; the second makes the
    // swap and sets progress to 1.
    f.engine->Frame(1.0 / 60);
    EXPECT_FALSE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_EQ(scenes.GetActiveScene().name, "Startup");
    f.engine->Frame(1.0 / 60);
    EXPECT_TRUE(op->isDone);
    EXPECT_FALSE(op->failed);
    EXPECT_EQ(op->progress, 1.f);
    EXPECT_EQ(scenes.GetActiveScene().name, "Main Menu");
}

TEST(SceneManager, BadRequestsLogAndKeepTheScene) {
    Fixture f;
    auto& scenes = f.engine->scenes();
    ASSERT_TRUE(scenes.LoadNow("Startup"));
    // Drops what the start-up and first load may have logged, so the checks below see only the bad
    // requests.
    f.log.ClearCaptured();
    scenes.LoadScene("Nowhere");
    scenes.LoadScene(7);
    EXPECT_TRUE(f.log.Contains("SceneManager: scene 'Nowhere' is not in the build list"));
    EXPECT_TRUE(f.log.Contains("SceneManager: no scene at build index 7"));
    EXPECT_FALSE(f.engine->quitRequested());

    // Unlike an unknown name or index, a listed scene that fails to build also asks the engine to
    // quit with exit code 1.
    EXPECT_FALSE(scenes.LoadNow("Level1"));
    EXPECT_TRUE(f.log.ContainsLevel(LogLevel::Error, "/objects/0/components/0/type: unknown component type 'Nope'"));
    EXPECT_TRUE(f.log.Contains("scene 'Level1' cannot be built"));
    EXPECT_TRUE(f.engine->quitRequested());
    EXPECT_EQ(f.engine->exitCode(), 1);
    EXPECT_EQ(scenes.GetActiveScene().name, "Startup");
    EXPECT_NE(f.engine->FindPath("Temp"), nullptr) << "the old scene stays when the new one cannot be built";
}
