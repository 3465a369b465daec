/*
 * Checks that a Ref reads none as soon as its object, component or owner is destroyed, whoever
 * does the destroying and whenever. Counter reports each OnDestroy to an integer held by the test,
 * and Destroyer kills its target from inside Update or a coroutine, possibly its own object. The
 * tests run frames in between because memory and table slots are given up later than the handles
 * go blank.
 */
#include <gtest/gtest.h>

#include "tests/support/TestEngine.h"

using namespace rc;

namespace {

struct Counter : Behaviour {
    int destroyed = 0;
    // Points to a count outside the component, which can still be read once the component is gone.
    int* destroyedOut = nullptr;
    void OnDestroy() override {
        ++destroyed;
        if (destroyedOut) ++*destroyedOut;
    }
};

// Destroys a target (or itself) from inside a hook or a routine.
struct Destroyer : Behaviour {
    Ref<GameObject> target;
    enum class When { Update, Routine } when = When::Update;
    bool done = false;
    // Static, so that it outlives the Destroyer; the test must reset it before each case.
    static inline int endings = 0;
    void Start() override {
        if (when == When::Routine) StartCoroutine(Later());
    }
    void Update() override {
        if (when == When::Update && !done) {
            done = true;
            engine().Destroy(target.get());
            engine().Destroy(target.get());  // a second destroy does nothing
        }
    }
    // The first wait puts the destroy inside a resumed routine, and the second shows whether the
    // engine resumes it again afterwards.
    Routine Later() {
        co_await Seconds{0.1};
        engine().Destroy(target.get());
        // When the target is the routine's own object, this still writes to the destroyed
        // component. That works because the memory stays until the end of the frame.
        done = true;
        co_await Seconds{0.1};
        ++endings;  // never reached when the routine destroyed its own owner
    }
};

} // namespace

TEST(Handles, ReadNoneAfterDestroyAndSlotReuse) {
    Log log;
    Engine engine(test::CapturingConfig(log));
    GameObject* a = engine.CreateObject("a");
    auto* c = a->AddComponent<Counter>();
    Ref<GameObject> ra = a;
    Ref<Counter> rc = c;
    Ref<Transform> rt = &a->transform();
    // Ends the handles to the component and the transform along with the object's own, before any
    // frame has run.
    engine.Destroy(a);
    EXPECT_FALSE(ra);
    EXPECT_FALSE(rc);
    EXPECT_FALSE(rt);
    // Lets the slot be released, so that the next object has the chance to take it.
    engine.Frame(1.0 / 60);
    // A new object may take the freed slot; the old handle must not see it.
    GameObject* b = engine.CreateObject("b");
    EXPECT_FALSE(ra);
    EXPECT_EQ(Ref<GameObject>(b).get(), b);
}

struct DestroyCase {
    const char* name;
    Destroyer::When when;
    bool self;
};

class DestroyDuringCallback : public ::testing::TestWithParam<DestroyCase> {};

TEST_P(DestroyDuringCallback, HandlesReadNoneAndOnDestroyRunsOnce) {
    // Left over from the previous case otherwise, since the count is static.
    Destroyer::endings = 0;
    Log log;
    Engine engine(test::CapturingConfig(log));
    int destroyedCount = 0;
    GameObject* victim = engine.CreateObject("victim");
    victim->AddComponent<Counter>()->destroyedOut = &destroyedCount;
    GameObject* child = engine.CreateObject("child", &victim->transform());
    child->AddComponent<Counter>()->destroyedOut = &destroyedCount;
    // In the self cases the victim carries the Destroyer, so its hook or routine is running while
    // its own object goes.
    GameObject* killerObject = GetParam().self ? victim : engine.CreateObject("killer");
    auto* killer = killerObject->AddComponent<Destroyer>();
    // Set before the first frame, because Start reads it to decide whether to launch the routine.
    killer->when = GetParam().when;
    killer->target = victim;
    Ref<GameObject> victimRef = victim, childRef = child;
    Ref<Destroyer> killerRef = killer;

    // Half a second at 60 Hz, enough for both waits of 0.1 s to pass.
    test::Frames(engine, 30);
    EXPECT_FALSE(victimRef);
    EXPECT_FALSE(childRef);
    // One for the victim and one for its child, which goes with it. The repeated Destroy in Update
    // must not raise this.
    EXPECT_EQ(destroyedCount, 2);
    EXPECT_EQ(engine.FindPath("victim"), nullptr);
    EXPECT_EQ(static_cast<bool>(killerRef), !GetParam().self);
    if (GetParam().when == Destroyer::When::Routine) {
        EXPECT_EQ(Destroyer::endings, GetParam().self ? 0 : 1) << "a routine that destroyed its owner runs no further";
    }
    // The routine has either run to its end or been dropped with its owner.
    EXPECT_EQ(engine.routines().Count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Core, DestroyDuringCallback,
                         ::testing::Values(DestroyCase{"OtherInUpdate", Destroyer::When::Update, false},
                                           DestroyCase{"SelfInUpdate", Destroyer::When::Update, true},
                                           DestroyCase{"OtherInRoutine", Destroyer::When::Routine, false},
                                           DestroyCase{"SelfInRoutine", Destroyer::When::Routine, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Handles, DelayedDestroyAndDestroyedComponent) {
    Log log;
    Engine engine(test::CapturingConfig(log));
    GameObject* a = engine.CreateObject("a");
    Ref<GameObject> ra = a;
    engine.Destroy(a, 2.0f);
    // Two seconds are 120 frames at 60 Hz. After 119 the object must still be there, and two more
    // pass the mark with one frame to spare for rounding.
    test::Frames(engine, 119);
    EXPECT_TRUE(ra);
    test::Frames(engine, 2);
    EXPECT_FALSE(ra);

    GameObject* b = engine.CreateObject("b");
    auto* c = b->AddComponent<Counter>();
    Ref<Counter> rc = c;
    // Takes the component alone. The handle and GetComponent forget it at once, while the object's
    // component list is checked only after a frame.
    engine.Destroy(c);
    EXPECT_FALSE(rc);
    EXPECT_EQ(b->GetComponent<Counter>(), nullptr);
    engine.Frame(1.0 / 60);
    EXPECT_TRUE(b->components().empty());
}
