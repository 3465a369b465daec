/*
 * Checks calls made by operation name: delayed, repeating, immediate, or sent as messages through
 * game objects. A fixture registers Pinger's methods under names; the tests then make calls, step
 * the engine by whole frames and read the counters or the captured log. A parameterised suite
 * feeds one misspelt name through several calling routes and expects a single error line from
 * each. The frame counts fit a step of 1/60 s, so a delay of 0.5 s is due on the 30th frame.
 */
#include <gtest/gtest.h>

#include "engine/ui/UiAction.h"
#include "tests/support/TestEngine.h"

using namespace rc;

namespace {

struct Pinger : Behaviour {
    int pings = 0;
    int pongs = 0;
    void Ping() { ++pings; }
    void Pong() {
        ++pongs;
        // Cancels the repeat from inside the call that the repeat is making, so the scheduler must
        // cope with its own entry being cancelled while it runs.
        if (pongs == 3) CancelInvoke("Pong");
    }
};

EngineConfig Config(Log& log, bool reportUnknownOperations) {
    EngineConfig c = test::CapturingConfig(log);
    c.reportUnknownOperations = reportUnknownOperations;
    return c;
}

struct Fixture {
    // Must stay declared before the engine: the engine's configuration is built from this log, and
    // members are destroyed in reverse order, so the log outlives the engine.
    Log log;
    Engine engine;
    explicit Fixture(bool reportUnknownOperations = true) : engine(Config(log, reportUnknownOperations)) {
        engine.types().Add<Pinger>("Pinger").Op("Ping", &Pinger::Ping).Op("Pong", &Pinger::Pong);
        engine.types().DeclareMessage("Knock");
    }
};

} // namespace

TEST(Operations, InvokeRunsAfterItsDelayInGameTime) {
    Fixture f;
    auto* p = f.engine.CreateObject("p")->AddComponent<Pinger>();
    p->Invoke("Ping", 0.5f);
    EXPECT_TRUE(p->IsInvoking("Ping"));
    test::Frames(f.engine, 29);
    EXPECT_EQ(p->pings, 0);
    test::Frames(f.engine, 1);
    EXPECT_EQ(p->pings, 1);
    EXPECT_FALSE(p->IsInvoking("Ping"));

    p->Invoke("Ping", 0.1f);
    // The call is due after 0.1 s, about 6 frames. At scale 0 game time stands still, so 100
    // frames bring it no nearer; once the scale is back at 1, 7 frames cover the delay with one to
    // spare.
    f.engine.time().timeScale = 0;
    test::Frames(f.engine, 100);
    EXPECT_EQ(p->pings, 1) << "a paused game holds delayed calls";
    f.engine.time().timeScale = 1;
    test::Frames(f.engine, 7);
    EXPECT_EQ(p->pings, 2);
}

TEST(Operations, InvokeRepeatingUntilCancelled) {
    Fixture f;
    auto* p = f.engine.CreateObject("p")->AddComponent<Pinger>();
    // A period of 0.25 s is 15 frames, so 240 frames would hold about 16 calls. The count stops at
    // 3 because Pong cancels itself.
    p->InvokeRepeating("Pong", 0.f, 0.25f);
    test::Frames(f.engine, 240);
    EXPECT_EQ(p->pongs, 3);

    p->InvokeRepeating("Ping", 0.f, 1.f);
    test::Frames(f.engine, 1);
    // Without a name, the pending Ping repeat is dropped too. Its first call ran in the single
    // frame above; the 240 frames below are 4 s and would otherwise raise the count further.
    p->CancelInvoke();
    test::Frames(f.engine, 240);
    EXPECT_EQ(p->pings, 1);
}

TEST(Operations, UnknownNamesRunNothingAndLogNothingInPlay) {
    Fixture f(false);
    auto* p = f.engine.CreateObject("p")->AddComponent<Pinger>();
    p->Invoke("NoSuchOperation", 0.f);
    p->InvokeRepeating("ping", 0.f, 0.1f);  // names are case-sensitive
    EXPECT_FALSE(p->CallOperation("NoSuchOperation"));
    p->gameObject().SendMessage("Nothing", true);
    test::Frames(f.engine, 30);
    EXPECT_EQ(p->pings, 0);
    EXPECT_TRUE(f.log.Captured().empty());
}

TEST(Operations, InvokeOfADestroyedBehaviourIsDropped) {
    Fixture f;
    GameObject* go = f.engine.CreateObject("p");
    // The first call is due at once and the next about 6 frames later, so a call is still pending
    // when the object is destroyed after 3 frames.
    go->AddComponent<Pinger>()->InvokeRepeating("Ping", 0.f, 0.1f);
    test::Frames(f.engine, 3);
    f.engine.Destroy(go);
    test::Frames(f.engine, 30);  // must not touch the freed behaviour (ASan would tell)
    SUCCEED();
}

TEST(Operations, SendMessageReachesChildrenOnlyWhenAsked) {
    Fixture f;
    GameObject* root = f.engine.CreateObject("root");
    GameObject* child = f.engine.CreateObject("child", &root->transform());
    GameObject* hidden = f.engine.CreateObject("hidden", &root->transform());
    auto* a = root->AddComponent<Pinger>();
    auto* b = child->AddComponent<Pinger>();
    auto* c = hidden->AddComponent<Pinger>();
    hidden->SetActive(false);
    root->SendMessage("Ping");
    EXPECT_EQ(a->pings + b->pings, 1);
    root->SendMessage("Ping", true);
    EXPECT_EQ(a->pings, 2);
    EXPECT_EQ(b->pings, 1);
    EXPECT_EQ(c->pings, 0) << "inactive objects get no messages";
}

namespace {

// Each way an operation is called by name, given a name; run twice.
struct UnknownNameCall {
    const char* name;
    std::function<void(Pinger&, std::string_view)> call;
};

class UnknownOperationReport : public testing::TestWithParam<UnknownNameCall> {};

} // namespace

TEST_P(UnknownOperationReport, LogsOneErrorPerName) {
    Fixture f;
    GameObject* root = f.engine.CreateObject("Root");
    auto* p = f.engine.CreateObject("Pad", &root->transform())->AddComponent<Pinger>();
    for (int i = 0; i < 2; ++i) {
        GetParam().call(*p, "Pnig");
        // Two frames let the delayed routes fall due. The repeating route has a 0.01 s period,
        // shorter than a frame, so it gets several chances to log the same name again.
        test::Frames(f.engine, 2);
    }
    ASSERT_EQ(f.log.Captured().size(), 1u) << "once per name, however often it is called";
    EXPECT_EQ(f.log.Captured().front().level, LogLevel::Error);
    EXPECT_EQ(f.log.Captured().front().text, "no operation 'Pnig' on 'Root/Pad'");
    EXPECT_EQ(p->pings, 0);

    GetParam().call(*p, "Ping");  // a known name reports nothing
    test::Frames(f.engine, 2);
    EXPECT_EQ(f.log.Captured().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Calls, UnknownOperationReport,
    testing::Values(UnknownNameCall{"Invoke", [](Pinger& p, std::string_view op) { p.Invoke(op, 0.f); }},
                    UnknownNameCall{"InvokeRepeating", [](Pinger& p, std::string_view op) { p.InvokeRepeating(op, 0.f, 0.01f); }},
                    UnknownNameCall{"CallOperation", [](Pinger& p, std::string_view op) { p.CallOperation(op); }},
                    UnknownNameCall{"SendMessage", [](Pinger& p, std::string_view op) { p.gameObject().SendMessage(op); }},
                    UnknownNameCall{"BroadcastMessage", [](Pinger& p, std::string_view op) { p.gameObject().BroadcastMessage(op); }},
                    UnknownNameCall{"BoundControl",
                                    [](Pinger& p, std::string_view op) {
                                        // The span points at this local, so the action has to be
                                        // used up before the lambda returns.
                                        UiAction action{&p.gameObject(), std::string(op)};
                                        InvokeActions(std::span<const UiAction>(&action, 1));
                                    }}),
    [](const testing::TestParamInfo<UnknownNameCall>& info) { return std::string(info.param.name); });

// Reporting is switched on here, so the silence comes from the names being known: Ping through
// Pinger's registration and Knock through the fixture's DeclareMessage.
TEST(Operations, MessagesWithoutAReceiverAreNotUnknown) {
    Fixture f;
    GameObject* bare = f.engine.CreateObject("Bare");
    bare->SendMessage("Ping", true);  // a name some type has, sent where none listens
    bare->SendMessage("Knock");       // a declared message
    EXPECT_TRUE(f.log.Captured().empty());
}
