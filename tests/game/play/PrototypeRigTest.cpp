/*
 * Loads the Prototype scene into a headless engine and drives it with simulated keys and whole
 * frames, reading results back from the body, the canvas labels and the listener lists of GM's
 * events. Keys become movement events, the body moves on the last one it received, and triggers
 * change its health or end the game. Most tests build a fresh PrototypeScene, so health and
 * position never carry over between them.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Text.h"
#include "game/play/GM.h"
#include "game/play/InputManager.h"
#include "game/play/PC.h"
#include "tests/support/GameEngine.h"

using namespace rc;

namespace {

// The prototype scene as shipped: a block on a floor, a lava strip 1.75 ahead, a fall zone at
// the far end.
struct PrototypeScene {
    // Members initialise in declaration order: the engine must exist before the references taken
    // from it, so these three lines cannot be reordered.
    test::GameEngine g;
    Engine& e = *g.engine;
    Input& input = *e.Service<Input>();
    game::PC* body = nullptr;

    PrototypeScene() {
        // An ASSERT cannot be used in a constructor, so a failed load is recorded and construction
        // carries on.
        EXPECT_TRUE(e.scenes().LoadNow("Prototype"));
        body = e.FindObjectOfType<game::PC>();
    }
    float Z() const { return body->transform().position().z; }
    std::string Health() const { return e.FindPath("Canvas/Health")->GetComponent<Text>()->text; }
    bool GameOver() const { return e.FindPath("Canvas/GameOver")->activeSelf(); }
};

} // namespace

TEST(PrototypeRig, TheSceneIsInTheBuildListAfterThePlayersScenes) {
    test::GameEngine g;
    const auto& list = g.engine->scenes().buildList();
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[2], "Level1");
    EXPECT_EQ(list[3], "Prototype");
}

TEST(PrototypeRig, KeysMoveTheBodyThroughLavaToTheFallAndTheListenersShowIt) {
    PrototypeScene s;
    ASSERT_NE(s.body, nullptr);
    s.input.KeyDown(Key::Up);
    test::Frames(s.e, 30);
    // At about 1.4 the body is still short of the lava strip 1.75 ahead, so the later loss of
    // health comes from the drift after release.
    EXPECT_NEAR(s.Z(), 1.4f, 0.1f);
    s.input.KeyUp(Key::Up);
    // Released: the reader sends no zero movement, so the body keeps the last one it got, the
    // small residual of the easing axis.
    test::Frames(s.e, 60);
    float z = s.Z();
    EXPECT_GT(s.body->movement.z, 0);
    test::Frames(s.e, 60);
    EXPECT_GT(s.Z(), z);
    EXPECT_EQ(s.body->health, 90) << "it crossed into the lava strip";
    EXPECT_EQ(s.Health(), "90") << "the hub tells the label";
    EXPECT_FALSE(s.GameOver());
    s.input.KeyDown(Key::Up);
    test::Frames(s.e, 180);
    EXPECT_TRUE(s.GameOver()) << "the fall zone raised the death, the scene's listener shows the label";
    EXPECT_EQ(s.body->health, 90) << "entered the lava once";
}

TEST(PrototypeRig, HealthGoesBelowZeroWithNoFurtherEffect) {
    PrototypeScene s;
    GameObject* lava = s.e.FindPath("Lava");
    // The handler is called directly, with no frames run. One entry costs 10 (100 to 90 in the
    // test above), so twelve give 100 - 120 = -20, and the label must follow within the call
    // itself.
    for (int i = 0; i < 12; ++i) s.body->OnTriggerEnter(*lava->GetComponent<Collider>());
    EXPECT_EQ(s.body->health, -20);
    EXPECT_EQ(s.Health(), "-20");
    EXPECT_FALSE(s.GameOver());
}

TEST(PrototypeRig, TheTestEventIsRaisedEveryFrameMovingOrNot) {
    PrototypeScene s;
    int raised = 0, moved = 0;
    game::GM::Main->testEvent.AddListener(&raised, [&] { ++raised; });
    game::GM::Main->MovementEvent.AddListener(&moved, [&](Vec3) { ++moved; });
    test::Frames(s.e, 10);
    s.input.KeyDown(Key::Right);
    test::Frames(s.e, 5);
    // Ten idle frames and five with the key held make 15 raises, while movement is raised in the
    // five held frames only.
    EXPECT_EQ(raised, 15);
    EXPECT_EQ(moved, 5);
}

TEST(PrototypeRig, ADisabledBodyStopsListening) {
    PrototypeScene s;
    // Counted first as a baseline, so the check holds however many other listeners the scene has.
    size_t listening = game::GM::Main->MovementEvent.listenerCount();
    s.body->SetEnabled(false);
    // No frame runs in between: the listener must be gone as soon as SetEnabled returns.
    EXPECT_EQ(game::GM::Main->MovementEvent.listenerCount(), listening - 1);
    s.input.KeyDown(Key::Up);
    test::Frames(s.e, 30);
    EXPECT_EQ(s.body->movement, Vec3(0));
}

TEST(PrototypeRig, TestWritesItsLine) {
    PrototypeScene s;
    s.body->Test();
    EXPECT_EQ(s.g.log.Captured().back().text, "test !!!");
}
