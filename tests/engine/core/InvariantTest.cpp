// The engine's own invariants stop a debug build at the fault; release builds pay nothing.
#include <gtest/gtest.h>

#include "engine/core/Assert.h"
#include "tests/support/TestEngine.h"

using namespace rc;

namespace {

struct Plain : Behaviour {};

// Destroys itself again from inside its own end, as game code in an OnDestroy or OnDisable may.
struct SelfDestroyer : Behaviour {
    enum class From { OnDestroy, OnDisable, ObjectFromOnDestroy } from = From::OnDestroy;
    // Both counters must be set before the component is disabled or destroyed, as the hooks use
    // them without a null check.
    int* disables = nullptr;
    int* destroys = nullptr;
    void OnDisable() override {
        ++*disables;
        // Asks for a destroy while one is already under way. Unless the engine marks the component
        // before calling its hooks, this would call OnDisable again without end.
        if (from == From::OnDisable) engine().Destroy(this);
    }
    void OnDestroy() override {
        ++*destroys;
        if (from == From::OnDestroy) engine().Destroy(this);
        // Reaches past the component to its whole object, which is itself being torn down in the
        // case that uses this.
        if (from == From::ObjectFromOnDestroy) engine().Destroy(&gameObject());
    }
};

// In the two cases with destroyObject set, the object's teardown is what calls the hooks, so the
// nested call arrives from one level further down.
struct SelfDestroyCase {
    const char* name;
    SelfDestroyer::From from;
    bool destroyObject;  // destroy the whole object rather than the component
};

const SelfDestroyCase kSelfDestroyCases[] = {
    {"ComponentFromOnDestroy", SelfDestroyer::From::OnDestroy, false},
    {"ComponentFromOnDisable", SelfDestroyer::From::OnDisable, false},
    {"ObjectThenComponentFromOnDestroy", SelfDestroyer::From::OnDestroy, true},
    {"ObjectFromOnDestroy", SelfDestroyer::From::ObjectFromOnDestroy, true},
};

class SelfDestroyTest : public ::testing::TestWithParam<SelfDestroyCase> {};

TEST_P(SelfDestroyTest, EndsRunOnceAndTheHandleReadsNone) {
    Log log;
    Engine engine(test::CapturingConfig(log));
    GameObject* go = engine.CreateObject("ball");
    // Kept in the test rather than in the component, so that they can be read after its memory has
    // gone.
    int disables = 0, destroys = 0;
    auto* b = go->AddComponent<SelfDestroyer>();
    b->from = GetParam().from;
    b->disables = &disables;
    b->destroys = &destroys;
    Ref<SelfDestroyer> ref = b;
    // Lets the behaviour start and update first, so the teardown meets one that is in normal use.
    engine.Frame(1.0 / 60);
    if (GetParam().destroyObject)
        engine.Destroy(go);
    else
        engine.Destroy(b);
    EXPECT_EQ(disables, 1);
    EXPECT_EQ(destroys, 1);
    EXPECT_FALSE(ref);
    engine.Frame(1.0 / 60);  // the memory goes at the frame's end without a second teardown
    EXPECT_EQ(destroys, 1);
}

INSTANTIATE_TEST_SUITE_P(Teardown, SelfDestroyTest, ::testing::ValuesIn(kSelfDestroyCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The condition has a side effect on purpose, to count how often it runs. Elsewhere a condition
// must have none that the program needs, since with NDEBUG defined it is not evaluated.
TEST(Invariants, ReleaseBuildsDoNotEvaluateTheCondition) {
    int evaluated = 0;
    RC_ASSERT(++evaluated > 0, "counts its evaluations");
#ifdef NDEBUG
    EXPECT_EQ(evaluated, 0);
#else
    EXPECT_EQ(evaluated, 1);
#endif
}

#ifndef NDEBUG

// A plain function pointer is enough because the lambdas below capture nothing. The message is
// matched as a regular expression against what the dying process writes to stderr.
struct InvariantCase {
    const char* name;
    void (*breakIt)();
    const char* message;
};

// Each case builds all it needs inside its lambda, since that body runs in the death test's child
// process and nothing it does reaches the parent.
const InvariantCase kInvariantCases[] = {
    {"HandleThatReadsNoneDereferenced",
     [] {
         Log log;
         Engine engine(test::CapturingConfig(log));
         GameObject* go = engine.CreateObject("gone");
         Ref<Plain> ref = go->AddComponent<Plain>();
         engine.Destroy(go);
         ref->SetEnabled(false);
     },
     "a handle that reads none was dereferenced"},
    {"TableSlotRemovedTwice",
     [] {
         // Uses a table of its own, without an engine, so that the second Remove is the only thing
         // that can trip.
         ObjectTable table;
         struct Thing : Object {} thing;
         table.Add(thing);
         table.Remove(thing);
         table.Remove(thing);
     },
     "an object's table slot was removed twice"},
    {"FrameStartedInsideAFrame",
     [] {
         // Calls Frame from a hook that a frame is already running.
         struct Reenters : Behaviour {
             void Update() override { engine().Frame(1.0 / 60); }
         };
         Log log;
         Engine engine(test::CapturingConfig(log));
         engine.CreateObject("loop")->AddComponent<Reenters>();
         engine.Frame(1.0 / 60);
         engine.Frame(1.0 / 60);
     },
     "a frame was started from inside a frame"},
};

class InvariantDeathTest : public ::testing::TestWithParam<InvariantCase> {};

TEST_P(InvariantDeathTest, StopsWithTheInvariantNamed) {
    // The threadsafe style runs the test binary afresh for the child instead of only forking, so
    // threads alive in the parent cannot upset it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(GetParam().breakIt(), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(DebugBuild, InvariantDeathTest, ::testing::ValuesIn(kInvariantCases),
                         [](const auto& info) { return std::string(info.param.name); });

#endif

} // namespace
