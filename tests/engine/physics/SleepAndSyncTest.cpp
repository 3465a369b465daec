/*
 * Exercises the physics world through the PhysicsScene fixture: falling asleep and waking, removal
 * from the world, queries made between steps, and heap use of a warmed-up step. The tests build a
 * floor, balls and boxes, call Steps to let the world settle or sync, change something, then read
 * transforms, callbacks or query results. The order matters: a wake check means something only
 * once sleep is proven, and an edit tests syncing only after the world has been stepped.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/engine/physics/PhysicsScene.h"
#include "bench/support/AllocationCounter.h"

using namespace rc;
using rc::test::Listen;
using rc::test::PhysicsScene;
using rc::test::Runs;

namespace {

// Bullet puts a body to sleep after 2 s at rest; 3 s leaves a margin.
constexpr int kStepsToSleep = 150;

// ---- sleeping and waking ----

enum class Wake { Force, Torque, VelocityWrite, Teleport, MovePosition, GravitySwitchedOn, FloorMoved, FloorDisabled, FloorDestroyed, BallRollsIn, KinematicPush };

struct WakeCase {
    const char* name;
    Wake cause;
};

class WakeTest : public PhysicsScene, public ::testing::WithParamInterface<WakeCase> {};

TEST_P(WakeTest, RestingBallSleepsAndTheCauseWakesAndMovesIt) {
    const WakeCase& c = GetParam();
    GameObject* floor = Floor();
    GameObject* ball = Ball("ball", Vec3(0, 0.5f, 0));
    auto* rb = ball->GetComponent<Rigidbody>();
    // With gravity off at height 2 the ball falls asleep in the air, without a floor contact, so
    // switching gravity on later is the sole cause of its fall.
    if (c.cause == Wake::GravitySwitchedOn) {
        ball->transform().SetPosition(Vec3(0, 2, 0));
        rb->useGravity = false;
    }
    GameObject* pusher = nullptr;
    if (c.cause == Wake::KinematicPush) {
        pusher = Box("pusher", Vec3(-3, 0.5f, 0), Vec3(1));
        pusher->AddComponent<Rigidbody>()->isKinematic = true;
    }
    Steps(kStepsToSleep);
    // A ball still awake here would make the later wake check meaningless, so the test stops.
    ASSERT_TRUE(rb->IsSleeping());
    Vec3 before = ball->transform().position();

    GameObject* other = nullptr;
    switch (c.cause) {
    case Wake::Force: rb->AddForce(Vec3(200, 0, 0)); break;
    // A negative turn about z rolls the ball towards +x through its friction on the floor;
    // spinning in place would not pass the distance check.
    case Wake::Torque: rb->AddTorque(Vec3(0, 0, -20), ForceMode::Impulse); break;
    case Wake::VelocityWrite: rb->SetVelocity(Vec3(3, 0, 0)); break;
    case Wake::Teleport: ball->transform().SetPosition(Vec3(0, 3, 0)); break;
    case Wake::MovePosition: rb->MovePosition(Vec3(0, 3, 0)); break;
    case Wake::GravitySwitchedOn: rb->SetUseGravity(true); break;
    case Wake::FloorMoved: floor->transform().SetPosition(Vec3(0, -0.3f, 0)); break;
    case Wake::FloorDisabled: floor->GetComponent<Collider>()->SetEnabled(false); break;
    case Wake::FloorDestroyed: engine.Destroy(floor); break;
    case Wake::BallRollsIn:
        // The surfaces start 3 units apart. At 8 units/s without loss that takes 0.375 s, about 19
        // steps of 0.02 s, so the hit comes well within the 30 steps below.
        other = Ball("other", Vec3(-4, 0.5f, 0));
        other->GetComponent<Rigidbody>()->SetVelocity(Vec3(8, 0, 0));
        break;
    case Wake::KinematicPush: break;
    }
    // 150 steps for 3 s make a step 0.02 s, so these 30 steps last 0.6 s. That is short of the 2 s
    // at rest that sleep takes, so a woken ball cannot be asleep again at the check.
    for (int i = 0; i < 30; ++i) {
        // The target advances 0.2 per step, from -2.8 to 3. At i = 9 it is -3 + 2 = -1, where the
        // box's face reaches the resting ball's surface at -0.5; the last 20 steps push it along.
        if (pusher) pusher->GetComponent<Rigidbody>()->MovePosition(Vec3(-3 + 0.2f * (i + 1), 0.5f, 0));
        Steps(1);
    }
    EXPECT_FALSE(rb->IsSleeping());
    EXPECT_GT(glm::length(ball->transform().position() - before), 0.1f) << "the ball did not move";
}

INSTANTIATE_TEST_SUITE_P(Causes, WakeTest,
                         ::testing::Values(WakeCase{"Force", Wake::Force}, WakeCase{"Torque", Wake::Torque},
                                           WakeCase{"VelocityWrite", Wake::VelocityWrite}, WakeCase{"Teleport", Wake::Teleport},
                                           WakeCase{"MovePosition", Wake::MovePosition},
                                           WakeCase{"GravitySwitchedOn", Wake::GravitySwitchedOn},
                                           WakeCase{"FloorMoved", Wake::FloorMoved}, WakeCase{"FloorDisabled", Wake::FloorDisabled},
                                           WakeCase{"FloorDestroyed", Wake::FloorDestroyed}, WakeCase{"BallRollsIn", Wake::BallRollsIn},
                                           WakeCase{"KinematicPush", Wake::KinematicPush}),
                         [](const ::testing::TestParamInfo<WakeCase>& info) { return std::string(info.param.name); });

class SleepTest : public PhysicsScene {};

TEST_F(SleepTest, MovingBodiesStayAwakeAndKinematicOnesNeverSleep) {
    Floor();
    GameObject* rolling = Ball("rolling", Vec3(0, 0.5f, 0));
    // Angular drag would slow the roll. At 2 units/s the ball covers at most 6 units in 3 s, so
    // the bound of 4 leaves room for speed lost while sliding turns into rolling.
    rolling->GetComponent<Rigidbody>()->angularDrag = 0;
    rolling->GetComponent<Rigidbody>()->SetVelocity(Vec3(2, 0, 0));
    GameObject* lift = Box("lift", Vec3(20, 0.5f, 0), Vec3(1));
    lift->AddComponent<Rigidbody>()->isKinematic = true;
    Steps(kStepsToSleep);
    EXPECT_FALSE(rolling->GetComponent<Rigidbody>()->IsSleeping());
    EXPECT_GT(rolling->transform().position().x, 4);
    EXPECT_FALSE(lift->GetComponent<Rigidbody>()->IsSleeping());
}

TEST_F(SleepTest, ContactCallbacksGoOnWhileBodiesSleep) {
    // A ball at rest on a crate at rest on the floor: both fall asleep touching.
    GameObject* floor = Floor();
    GameObject* crate = Box("crate", Vec3(0, 0.5f, 0), Vec3(1));
    crate->AddComponent<Rigidbody>();
    GameObject* ball = Ball("ball", Vec3(0, 1.5f, 0));
    std::vector<std::string> lines;
    Listen(ball, lines);
    Listen(crate, lines);
    Listen(floor, lines);
    constexpr int kSteps = kStepsToSleep + 50;
    Steps(kSteps);
    ASSERT_TRUE(ball->GetComponent<Rigidbody>()->IsSleeping());
    ASSERT_TRUE(crate->GetComponent<Rigidbody>()->IsSleeping());
    // Two touching pairs, ball on crate and crate on floor, report to both sides, which makes four
    // lines per step. They are sorted because the order between listeners is not part of the rule.
    std::vector<std::string> last(lines.end() - 4, lines.end());  // the last step, asleep
    std::sort(last.begin(), last.end());
    EXPECT_EQ(last, (std::vector<std::string>{"ball: stay crate", "crate: stay ball", "crate: stay floor", "floor: stay crate"}));
    for (const std::string& l : lines) EXPECT_EQ(l.find("exit"), std::string::npos) << l;
    // Every pair reports from its first step to the last: one enter, then a stay at every step.
    for (const char* pair : {"ball: ", "floor: "}) {
        // The ball and the floor each touch only the crate, so their lines form a single sequence.
        // The crate's own lines would mix two partners and are left out.
        std::vector<std::string> mine;
        for (const std::string& l : lines)
            if (l.rfind(pair, 0) == 0) mine.push_back(l);
        ASSERT_FALSE(mine.empty());
        // The partner is the word after the last space: "ball: enter crate" gives "crate".
        std::string other = mine.front().substr(mine.front().rfind(' ') + 1);
        // Runs folds equal neighbours, so the long row of stays counts as one entry. An exit or a
        // second enter would add entries and fail the comparison.
        EXPECT_EQ(Runs(mine), (std::vector<std::string>{std::string(pair) + "enter " + other, std::string(pair) + "stay " + other}));
        // More than 190 lines out of 200 steps: the contact may begin up to 9 steps late, and no
        // later.
        EXPECT_GT(mine.size(), static_cast<size_t>(kSteps - 10));
    }
}

// ---- removal ----

struct RemovalCase {
    const char* name;
    int removed;        // which of the balls
    bool wholeObject;   // destroy the object, or only its Rigidbody (its collider stays, static)
};

class RemovalTest : public PhysicsScene, public ::testing::WithParamInterface<RemovalCase> {};

TEST_P(RemovalTest, OtherBodiesKeepTheirPlacesAndFallOn) {
    const RemovalCase& c = GetParam();
    constexpr int kBalls = 7;
    Floor();
    std::vector<GameObject*> balls;
    for (int i = 0; i < kBalls; ++i) balls.push_back(Ball("ball" + std::to_string(i), Vec3(i * 2.f, 0.5f, 0)));
    Steps(5);
    int before = physics->objectsInWorld();
    // After the destroy, this pointer may be followed only if the object itself was kept. The
    // loops skip its index, and the last block runs only for the body-only cases.
    GameObject* gone = balls[c.removed];
    if (c.wholeObject)
        engine.Destroy(gone);
    else
        engine.Destroy(gone->GetComponent<Rigidbody>());
    Steps(1);
    // A collider left without its body still counts as an object in the world, so only destroying
    // the whole object lowers the count by one.
    EXPECT_EQ(physics->objectsInWorld(), c.wholeObject ? before - 1 : before);
    // Every other ball is still simulated: lifted, it falls back onto the floor where it was.
    for (int i = 0; i < kBalls; ++i)
        if (i != c.removed) balls[i]->transform().SetPosition(Vec3(i * 2.f, 3, 0));
    Steps(100);
    for (int i = 0; i < kBalls; ++i) {
        if (i == c.removed) continue;
        Vec3 p = balls[i]->transform().position();
        // The fall is straight, so x has to match closely. A body tied to the wrong object after
        // the removal would show up at another multiple of 2.
        EXPECT_NEAR(p.x, i * 2.f, 1e-3f) << balls[i]->name;
        EXPECT_NEAR(p.y, 0.5f, 0.02f) << balls[i]->name;
    }
    if (!c.wholeObject) {
        // Left without its body, the collider is static: it stays where it was and still blocks.
        EXPECT_NEAR(gone->transform().position().y, 0.5f, 0.02f);
        RaycastHit hit;
        EXPECT_TRUE(physics->Raycast(Vec3(c.removed * 2.f, 5, 0), Vec3(0, -1, 0), 10, hit));
        EXPECT_EQ(hit.collider, gone->GetComponent<Collider>());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RemovalTest,
                         ::testing::Values(RemovalCase{"FirstObject", 0, true}, RemovalCase{"MiddleObject", 3, true},
                                           RemovalCase{"LastObject", 6, true}, RemovalCase{"FirstBodyOnly", 0, false},
                                           RemovalCase{"MiddleBodyOnly", 3, false}, RemovalCase{"LastBodyOnly", 6, false}),
                         [](const ::testing::TestParamInfo<RemovalCase>& info) { return std::string(info.param.name); });

// ---- queries between steps ----

enum class Edit { MoveObject, MoveParent, Reparent, ScaleParent, Deactivate, DeactivateParent, Disable, AddCollider, MoveKinematic };

struct EditCase {
    const char* name;
    Edit edit;
    bool foundAtNewPlace;  // else: found nowhere
};

class QueryAfterEditTest : public PhysicsScene, public ::testing::WithParamInterface<EditCase> {};

// The world has been stepped, so it is in sync; then one edit, and queries before any step.
TEST_P(QueryAfterEditTest, SeesTheEditWithoutAStep) {
    const EditCase& c = GetParam();
    const Vec3 target(10, 5, 10);
    GameObject* holder = engine.CreateObject("holder");
    GameObject* other = engine.CreateObject("other");
    other->transform().SetPosition(target - Vec3(0, 0, 3));
    GameObject* box = Box("box", Vec3(0, 5, 0), Vec3(1), &holder->transform());
    if (c.edit == Edit::MoveKinematic) box->AddComponent<Rigidbody>()->isKinematic = true;
    if (c.edit == Edit::AddCollider) box->GetComponent<Collider>()->SetEnabled(false);
    Steps(2);

    switch (c.edit) {
    case Edit::MoveObject: box->transform().SetPosition(target); break;
    // The box keeps its local (0, 5, 0), so a holder at (10, 0, 10) carries it to (10, 5, 10).
    case Edit::MoveParent: holder->transform().SetPosition(target - Vec3(0, 5, 0)); break;
    case Edit::Reparent: box->transform().SetParent(&other->transform(), false); box->transform().SetLocalPosition(Vec3(0, 0, 3)); break;
    // Scale 2 doubles the local position, so (5, 2.5, 5) lands on the target. The box doubles in
    // size too, which the hit height below allows for.
    case Edit::ScaleParent: holder->transform().SetLocalScale(Vec3(2)); box->transform().SetLocalPosition(target / 2.f); break;
    case Edit::Deactivate: box->SetActive(false); break;
    case Edit::DeactivateParent: holder->SetActive(false); break;
    case Edit::Disable: box->GetComponent<Collider>()->SetEnabled(false); break;
    case Edit::AddCollider:
        box->GetComponent<Collider>()->SetEnabled(true);
        box->transform().SetPosition(target);
        break;
    case Edit::MoveKinematic: box->GetComponent<Rigidbody>()->MovePosition(target); break;
    }

    Vec3 at = c.foundAtNewPlace ? target : Vec3(0, 5, 0);
    std::vector<Collider*> found;
    // The sphere of radius 0.2 lies wholly inside the box, whose half-width is 0.5, so the overlap
    // has to count containment and not only crossing surfaces.
    physics->OverlapSphere(at, 0.2f, found);
    RaycastHit hit;
    bool rayHit = physics->Raycast(at + Vec3(0, 3, 0), Vec3(0, -1, 0), 3, hit);
    if (c.foundAtNewPlace) {
        EXPECT_EQ(found, (std::vector<Collider*>{box->GetComponent<Collider>()}));
        EXPECT_TRUE(physics->CheckSphere(at, 0.2f));
        ASSERT_TRUE(rayHit);
        EXPECT_EQ(hit.collider, box->GetComponent<Collider>());
        // The ray comes from above and stops at the top face: 5 + 0.5 = 5.5, or 5 + 1 = 6 once the
        // parent's scale has doubled the box.
        EXPECT_NEAR(hit.point.y, at.y + (c.edit == Edit::ScaleParent ? 1.f : 0.5f), 1e-3f);
        EXPECT_FALSE(physics->CheckSphere(Vec3(0, 5, 0), 0.2f)) << "still found where it was";
    } else {
        EXPECT_TRUE(found.empty());
        EXPECT_FALSE(physics->CheckSphere(at, 0.2f));
        EXPECT_FALSE(rayHit);
    }
}

INSTANTIATE_TEST_SUITE_P(Edits, QueryAfterEditTest,
                         ::testing::Values(EditCase{"MoveObject", Edit::MoveObject, true}, EditCase{"MoveParent", Edit::MoveParent, true},
                                           EditCase{"Reparent", Edit::Reparent, true}, EditCase{"ScaleParent", Edit::ScaleParent, true},
                                           EditCase{"Deactivate", Edit::Deactivate, false},
                                           EditCase{"DeactivateParent", Edit::DeactivateParent, false},
                                           EditCase{"Disable", Edit::Disable, false}, EditCase{"AddCollider", Edit::AddCollider, true},
                                           EditCase{"MoveKinematic", Edit::MoveKinematic, true}),
                         [](const ::testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

// ---- allocations ----

struct Counter : Behaviour {
    int64_t calls = 0;
    void OnCollisionEnter(const Collision& c) override { calls += static_cast<int64_t>(c.contacts.size()); }
    void OnCollisionStay(const Collision& c) override { calls += static_cast<int64_t>(c.contacts.size()); }
    void OnCollisionExit(const Collision&) override { ++calls; }
    void OnTriggerStay(Collider&) override { ++calls; }
};

class SteadyStepTest : public PhysicsScene {};

// Balls pushed back and forth so that they roll, meet and part, a trigger they pass, a child
// collider, and the queries a game makes every frame: once warm, a step allocates nothing.
TEST_F(SteadyStepTest, StepsAndQueriesAllocateNothingOnceWarm) {
    Floor();
    GameObject* zone = Box("zone", Vec3(0, 0.5f, 0), Vec3(2, 1, 8));
    zone->GetComponent<Collider>()->isTrigger = true;
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 6; ++i) {
        GameObject* ball = Ball("ball" + std::to_string(i), Vec3(-5 + i * 2.f, 0.5f, (i % 2) * 0.5f));
        ball->AddComponent<Counter>();
        bodies.push_back(ball->GetComponent<Rigidbody>());
    }
    GameObject* part = engine.CreateObject("part", &bodies[0]->transform());
    part->transform().SetLocalPosition(Vec3(0, 0, 0.6f));
    part->AddComponent<SphereCollider>()->radius = 0.2f;

    // The result buffer lives outside the lambda so that each frame refills the same one; a fresh
    // vector per frame would itself allocate.
    std::vector<Collider*> found;
    RaycastHit hit;
    int64_t seen = 0;
    auto frame = [&](int step) {
        // The sign flips every 40 steps: steps 0 to 39 give 40, steps 40 to 79 give -40. Odd balls
        // get push and even ones -push, so neighbours are driven in opposite directions and both
        // meet and part.
        float push = (step / 40) % 2 == 0 ? 40.f : -40.f;
        for (size_t i = 0; i < bodies.size(); ++i) bodies[i]->AddForce(Vec3(i % 2 ? push : -push, 0, 0));
        Steps(1);
        seen += static_cast<int64_t>(physics->OverlapSphere(bodies[0]->position(), 1.5f, found));
        seen += physics->CheckSphere(bodies[1]->position(), 1.5f, 1u << 0) ? 1 : 0;
        seen += physics->Raycast(bodies[2]->position() + Vec3(0, 2, 0), Vec3(0, -1, 0), 5, hit) ? 1 : 0;
    };
    constexpr int kWarmUp = 320;  // four back-and-forth periods
    for (int s = 0; s < kWarmUp; ++s) frame(s);
    // With an inactive counter a count of 0 would prove nothing.
    ASSERT_TRUE(rc::support::AllocationCounter::Active());
    rc::support::AllocationScope scope;
    // Two more periods. The step number runs on from 320, and 320 / 40 = 8 is even, so the push
    // continues in phase with the warm-up.
    for (int s = kWarmUp; s < kWarmUp + 160; ++s) frame(s);
    EXPECT_EQ(scope.count(), 0u) << "allocations in 160 steps";
    int64_t calls = 0;
    for (Rigidbody* rb : bodies) calls += rb->gameObject().GetComponent<Counter>()->calls;
    EXPECT_GT(calls, 1000);  // the callbacks did run
    EXPECT_GT(seen, 300);
}

} // namespace
