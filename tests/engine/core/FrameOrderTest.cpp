/*
 * Pins the order in which the engine calls a behaviour's hooks and resumes its routines, how many
 * fixed steps a stretch of time yields, and what activation does. Recorder writes a line for each
 * hook into a vector shared through a static pointer, and the tests compare or count those lines
 * after driving frames by hand. The vector is declared before the engine so that it is still there
 * when teardown calls the last hooks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/TestEngine.h"

using namespace rc;

namespace {

struct Recorder : Behaviour {
    static inline std::vector<std::string>* out = nullptr;  // set before AddComponent: Awake runs inside it
    // Independent of the object's name, which is why a Recorder on the object "c" still reports as
    // "a".
    std::string label = "a";
    void Say(const std::string& what) {
        // Without a vector set, the hooks run silently.
        if (out) out->push_back(label + "." + what);
    }
    void Awake() override { Say("Awake"); }
    void OnEnable() override { Say("OnEnable"); }
    // Both routines wait before they say anything, so starting them adds no lines right after
    // "Start".
    void Start() override {
        Say("Start");
        StartCoroutine(AfterUpdate());
        StartCoroutine(AtEnd());
    }
    void FixedUpdate() override { Say("FixedUpdate"); }
    void Update() override { Say("Update"); }
    void LateUpdate() override { Say("LateUpdate"); }
    void OnDisable() override { Say("OnDisable"); }
    void OnDestroy() override { Say("OnDestroy"); }
    // Resumes in the frame after Start, between Update and LateUpdate.
    Routine AfterUpdate() {
        co_await NextFrame{};
        Say("routine");
    }
    // Resumes at the end of the frame it was started in, after LateUpdate.
    Routine AtEnd() {
        co_await EndOfFrame{};
        Say("endOfFrame");
    }
};

} // namespace

TEST(FrameOrder, HooksRunInTheEngineOrder) {
    std::vector<std::string> seen;  // outlives the engine, whose teardown still reports
    Recorder::out = &seen;
    Log log;
    Engine engine(test::CapturingConfig(log));
    GameObject* go = engine.CreateObject("a");
    go->AddComponent<Recorder>();
    // Attached to a live object: Awake and OnEnable at once, the rest in the frame.
    EXPECT_EQ(seen, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    seen.clear();

    engine.Frame(0.02);  // one fixed step a frame
    EXPECT_EQ(seen, (std::vector<std::string>{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate", "a.endOfFrame"}));
    seen.clear();
    // Start does not come again and the end-of-frame routine has finished, so only the routine
    // waiting for the next frame adds to the regular hooks.
    engine.Frame(0.02);
    EXPECT_EQ(seen, (std::vector<std::string>{"a.FixedUpdate", "a.Update", "a.routine", "a.LateUpdate"}));
    seen.clear();
    // Both closing hooks run inside the call, without waiting for a frame.
    engine.Destroy(go);
    EXPECT_EQ(seen, (std::vector<std::string>{"a.OnDisable", "a.OnDestroy"}));
}

TEST(FrameOrder, FixedStepsFollowGameTime) {
    std::vector<std::string> seen;  // outlives the engine, whose teardown still reports
    Recorder::out = &seen;
    Log log;
    Engine engine(test::CapturingConfig(log));
    engine.CreateObject("a")->AddComponent<Recorder>();
    test::Frames(engine, 60);  // one second at 60 Hz, 0.02 s steps
    // 1 s divided into 0.02 s steps gives 50, so some of the 60 frames run no fixed step.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "a.FixedUpdate"), 50);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "a.Update"), 60);

    seen.clear();
    // Stops game time and with it the fixed steps, while Update goes on. The 30 frames add 0.5 s
    // to the real clock only: 1.0 + 0.5 = 1.5.
    engine.time().timeScale = 0;
    test::Frames(engine, 30);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "a.FixedUpdate"), 0);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "a.Update"), 30);
    EXPECT_NEAR(engine.time().time, 1.0, 1e-9);
    EXPECT_NEAR(engine.time().realtimeSinceStartup, 1.5, 1e-6);
}

TEST(FrameOrder, ActivationRunsAwakeOnceAndTogglesEnable) {
    std::vector<std::string> seen;  // outlives the engine, whose teardown still reports
    Recorder::out = &seen;
    Log log;
    Engine engine(test::CapturingConfig(log));
    GameObject* parent = engine.CreateObject("p");
    GameObject* child = engine.CreateObject("c", &parent->transform());
    parent->SetActive(false);
    auto* r = child->AddComponent<Recorder>();
    EXPECT_TRUE(seen.empty()) << "no Awake while the parent is inactive";
    parent->SetActive(true);
    EXPECT_EQ(seen, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    seen.clear();
    // The first two lines expected below come from this toggle and the third from switching off
    // the parent. Awake does not repeat.
    r->SetEnabled(false);
    r->SetEnabled(true);
    parent->SetActive(false);
    EXPECT_EQ(seen, (std::vector<std::string>{"a.OnDisable", "a.OnEnable", "a.OnDisable"}));
    seen.clear();
    // Start is still owed here, because no frame ran while the object was active.
    engine.Frame(1.0 / 60);
    EXPECT_TRUE(seen.empty()) << "inactive behaviours neither start nor update";
}
