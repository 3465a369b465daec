/*
 * Drives an Input service inside a running Engine and checks what behaviours and collider messages
 * get from it. The fixture registers Probe's message handlers, installs the input and keeps the
 * service pointer. Each test then feeds pointer or key events and runs a frame, since fed events
 * become visible to behaviours and queries only in the next frame. The log captures throughout, so
 * a test can also demand that nothing was reported.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "tests/support/TestEngine.h"

using namespace rc;

namespace {

// Records what a behaviour sees of the input in Update and of collider drags by message.
struct Probe : Behaviour {
    std::vector<std::string> seen;
    void Update() override {
        Input* in = engine().Service<Input>();
        // A line is written only with exactly one touch, so frames with two fingers down leave no
        // "touch" entry.
        if (in->touchCount() == 1) seen.push_back("touch dy=" + std::to_string(int(in->GetTouch(0).deltaPosition.y)));
    }
    void Down() { seen.push_back("down"); }
    void Drag() { seen.push_back("drag"); }
    void Up() { seen.push_back("up"); }
};

class InputService : public ::testing::Test {
protected:
    InputService() : engine(test::CapturingConfig(log)) {
        // The handlers are bound under the message names that a collider drag sends, so Probe
        // hears them without overriding anything.
        engine.types().Add<Probe>("Probe").Op("OnMouseDown", &Probe::Down).Op("OnMouseDrag", &Probe::Drag).Op("OnMouseUp", &Probe::Up);
        InstallInput(engine);
        input = engine.Service<Input>();
    }
    // Declared before engine because the engine's configuration is built from it; it is also
    // destroyed after the engine.
    Log log;
    Engine engine;
    Input* input = nullptr;
};

} // namespace

TEST_F(InputService, BehavioursSeeTheEventsFedBeforeTheFrame) {
    ASSERT_NE(input, nullptr);
    auto* probe = engine.CreateObject("probe")->AddComponent<Probe>();
    input->PointerDown(0, {540, 960});
    engine.Frame(1.0 / 60);
    input->PointerMove(0, {540, 1000});
    engine.Frame(1.0 / 60);
    engine.Frame(1.0 / 60);
    // The press frame has no movement, the second frame gives 1000 - 960 = 40, and the third falls
    // back to 0 because a delta covers one frame only.
    EXPECT_EQ(probe->seen, (std::vector<std::string>{"touch dy=0", "touch dy=40", "touch dy=0"}));
    EXPECT_EQ(input->screenSize, Vec2(1080, 1920));
}

TEST_F(InputService, GoingToTheBackgroundCancelsFingersAndKeys) {
    input->PointerDown(0, {1, 1});
    input->KeyDown(Key::Up);
    engine.Frame(1.0 / 60);
    engine.SetApplicationPaused(true);
    // Resuming before any frame runs must not lose the cancellation; the next frame still reports
    // it.
    engine.SetApplicationPaused(false);
    engine.Frame(1.0 / 60);
    ASSERT_EQ(input->touchCount(), 1);
    EXPECT_EQ(input->GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_TRUE(input->GetMouseButtonUp(0));
    EXPECT_TRUE(input->GetKeyUp(Key::Up));
    engine.Frame(1.0 / 60);
    EXPECT_EQ(input->touchCount(), 0);
    // The axis is back at 0 although no KeyUp was ever fed.
    EXPECT_EQ(input->GetAxisRaw("Vertical"), 0.f);
}

TEST_F(InputService, DragOverAColliderSendsDownDragUpToThePickedObject) {
    GameObject* shop = engine.CreateObject("shop");
    auto* probe = shop->AddComponent<Probe>();
    std::vector<Vec2> asked;
    input->pickCollider = [&](Vec2 pixel) -> GameObject* {
        asked.push_back(pixel);
        return pixel.x < 500 ? shop : nullptr;
    };

    input->PointerDown(1, {100, 100});  // only pointer 0 drags over colliders
    input->PointerDown(0, {100, 200});
    engine.Frame(1.0 / 60);
    input->PointerMove(0, {100, 260});
    engine.Frame(1.0 / 60);
    engine.Frame(1.0 / 60);  // still held: a drag frame without movement
    input->PointerUp(0);
    engine.Frame(1.0 / 60);
    // One pick for the whole press: the move to y = 260 asks nothing again, and pointer 1 is not
    // asked about at all.
    EXPECT_EQ(asked, (std::vector<Vec2>{{100, 200}}));
    // Pointer 1 stays down, so Probe also writes "touch" lines once pointer 0 is gone; these are
    // filtered out here.
    auto messages = [&] {
        std::vector<std::string> out;
        for (const auto& s : probe->seen)
            if (s.rfind("touch", 0) != 0) out.push_back(s);
        return out;
    };
    EXPECT_EQ(messages(), (std::vector<std::string>{"down", "drag", "drag", "up"}));
    EXPECT_EQ(input->pressedObject(), nullptr);

    // A press on nothing sends nothing; a picked object destroyed mid-drag is simply gone.
    probe->seen.clear();
    input->PointerDown(0, {900, 200});
    engine.Frame(1.0 / 60);
    input->PointerUp(0);
    engine.Frame(1.0 / 60);
    input->PointerDown(0, {10, 10});
    engine.Frame(1.0 / 60);
    EXPECT_EQ(input->pressedObject(), shop);
    EXPECT_EQ(messages(), (std::vector<std::string>{"down"}));
    // Messages are checked before this point because messages() reads probe, which goes away with
    // the shop.
    engine.Destroy(shop);
    engine.Frame(1.0 / 60);
    input->PointerUp(0);
    engine.Frame(1.0 / 60);
    EXPECT_EQ(input->pressedObject(), nullptr);
    EXPECT_TRUE(log.Captured().empty());
}
