/*
 * Checks which collision and trigger messages behaviours receive, in what order, and what may be
 * done from inside them. Listeners from the shared scene append lines such as "ball: enter floor"
 * to one vector, which is compared after a number of steps. The first half covers plain contacts,
 * triggers and bodies built from children. The second half destroys, disables, deactivates or
 * creates objects, partly within a callback, and checks that both sides hear neither too much nor
 * too little.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tests/engine/physics/PhysicsScene.h"

using namespace rc;
using rc::test::Listen;
using rc::test::PhysicsScene;
using rc::test::Runs;
using Lines = std::vector<std::string>;

namespace {

class ContactCallbackTest : public PhysicsScene {};

// Only the lines of one receiver.
Lines Of(const Lines& all, const std::string& receiver) {
    Lines out;
    // The colon and space belong to the compared prefix, so a receiver whose name merely starts
    // the same is not taken. The order of events is kept.
    for (const auto& l : all)
        if (l.rfind(receiver + ": ", 0) == 0) out.push_back(l);
    return out;
}

TEST_F(ContactCallbackTest, BallRollingAcrossABoxAndOffItsEnd) {
    Lines seen;
    GameObject* ground = Floor("ground");
    GameObject* box = Box("box", Vec3(0, 0.5f, 0), Vec3(4, 1, 2));  // top at y = 1, ends at x = +-2
    // The ball has radius 0.5, so it starts 0.1 above the box and has 3.5 m to go before its
    // centre passes the end at x = 2.
    GameObject* ball = Ball("ball", Vec3(-1.5f, 1.6f, 0));
    ball->GetComponent<Rigidbody>()->SetVelocity(Vec3(3, 0, 0));
    Listen(ball, seen);
    Listen(box, seen);
    Listen(ground, seen);
    Steps(150);
    // Runs folds repeated lines into one, so the number of stay steps does not matter, only the
    // order. The exit comes before the ground because the ball still has to drop by the height of
    // the box.
    EXPECT_EQ(Runs(Of(seen, "ball")), (Lines{"ball: enter box", "ball: stay box", "ball: exit box", "ball: enter ground", "ball: stay ground"}));
    EXPECT_EQ(Runs(Of(seen, "box")), (Lines{"box: enter ball", "box: stay ball", "box: exit ball"}));
    // The box and the ground have no bodies, so the ground hears of the ball alone.
    EXPECT_EQ(Runs(Of(seen, "ground")), (Lines{"ground: enter ball", "ground: stay ball"}));
    // One event of a pair per step: after the exit nothing of that pair comes back.
    auto exit = std::find(seen.begin(), seen.end(), "ball: exit box");
    ASSERT_NE(exit, seen.end());
    EXPECT_EQ(std::count(exit, seen.end(), "ball: stay box"), 0);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "ball: enter box"), 1);
}

TEST_F(ContactCallbackTest, EveryStepOfContactReportsStay) {
    Lines seen;
    Floor();
    // At y = 0.5 the ball touches the floor from the start, so the first step already sends the
    // enter and the other nine each send one stay.
    GameObject* ball = Ball("ball", Vec3(0, 0.5f, 0));
    Listen(ball, seen);
    Steps(10);
    ASSERT_EQ(seen.size(), 10u);
    EXPECT_EQ(seen.front(), "ball: enter floor");
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "ball: stay floor"), 9);
}

TEST_F(ContactCallbackTest, CollisionDescribesTheOtherSide) {
    struct Capture : Behaviour {
        std::vector<Collision> enters;
        // Copies each collision so that its contacts can be examined after the steps have run.
        void OnCollisionEnter(const Collision& c) override { enters.push_back(c); }
    };
    GameObject* floor = Floor();
    // Off the origin, so that the contact point can be told from the floor's own position.
    GameObject* ball = Ball("ball", Vec3(2, 3, 1));
    auto* onBall = ball->AddComponent<Capture>();
    auto* onFloor = floor->AddComponent<Capture>();
    Steps(60);
    ASSERT_EQ(onBall->enters.size(), 1u);
    ASSERT_EQ(onFloor->enters.size(), 1u);

    const Collision& b = onBall->enters[0];
    EXPECT_EQ(b.gameObject, floor);
    EXPECT_EQ(b.collider, floor->GetComponent<Collider>());
    // The floor has a collider but no Rigidbody, so there is none to hand over.
    EXPECT_EQ(b.rigidbody, nullptr);
    ASSERT_FALSE(b.contacts.empty());
    EXPECT_NEAR(b.contacts[0].normal.y, 1, 1e-3f);  // from the floor towards the ball
    EXPECT_NEAR(b.contacts[0].point.x, 2, 0.01f);
    EXPECT_NEAR(b.contacts[0].point.y, 0, 0.1f);  // found a step into the floor at about 7 m/s
    // Negative means that the two shapes overlap.
    EXPECT_LT(b.contacts[0].separation, 0);
    EXPECT_EQ(b.contacts[0].thisCollider, ball->GetComponent<Collider>());
    // The velocity of the other side minus one's own: 0 - (-7) is about +7 for the ball, and the
    // floor gets the opposite sign.
    EXPECT_GT(b.relativeVelocity.y, 5);  // the floor, seen from the falling ball, comes up

    // The same contact told from the floor's side: normal and relative velocity are turned round,
    // and thisCollider is the floor's.
    const Collision& f = onFloor->enters[0];
    EXPECT_EQ(f.gameObject, ball);
    EXPECT_EQ(f.rigidbody, ball->GetComponent<Rigidbody>());
    ASSERT_FALSE(f.contacts.empty());
    EXPECT_NEAR(f.contacts[0].normal.y, -1, 1e-3f);
    EXPECT_EQ(f.contacts[0].thisCollider, floor->GetComponent<Collider>());
    EXPECT_LT(f.relativeVelocity.y, -5);
}

TEST_F(ContactCallbackTest, BodyMadeOfChildCollidersReportsOnChildAndRoot) {
    Lines seen;
    struct Root : Behaviour {
        GameObject* other = nullptr;
        void OnCollisionEnter(const Collision& c) override { other = c.gameObject; }
    };
    GameObject* floor = Floor();
    GameObject* cart = engine.CreateObject("cart");
    cart->transform().SetPosition(Vec3(0, 2, 0));
    cart->AddComponent<Rigidbody>();
    // The cart itself has no collider; its body collides only through this child.
    GameObject* wheel = Box("wheel", Vec3(0, 2, 0), Vec3(1, 1, 1), &cart->transform());
    Listen(cart, seen);
    Listen(wheel, seen);
    auto* floorSide = floor->AddComponent<Root>();
    Steps(60);
    // One touch is reported once to the object with the body and once to the child that owns the
    // collider, not twice to either.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "cart: enter floor"), 1);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "wheel: enter floor"), 1);
    // The floor is told of the body's root object.
    EXPECT_EQ(floorSide->other, cart);
}

TEST_F(ContactCallbackTest, TriggerZoneReportsEntryAndExitWithoutBlocking) {
    Lines seen;
    GameObject* ground = Floor("ground");
    GameObject* zone = Box("zone", Vec3(0, 3, 0), Vec3(2, 1, 2));
    // Set before the first step, so the zone never acts as a solid box.
    zone->GetComponent<Collider>()->isTrigger = true;
    GameObject* ball = Ball("ball", Vec3(0, 6, 0));
    Listen(ball, seen);
    Listen(zone, seen);
    Listen(ground, seen);
    Steps(100);
    // The zone reaches from y = 2.5 to 3.5, and the ball falls from 6 right through it, so the
    // zone's exit must come before the ground's enter.
    EXPECT_EQ(Runs(Of(seen, "ball")), (Lines{"ball: trigger enter zone", "ball: trigger stay zone", "ball: trigger exit zone",
                                             "ball: enter ground", "ball: stay ground"}));
    EXPECT_EQ(Runs(Of(seen, "zone")), (Lines{"zone: trigger enter ball", "zone: trigger stay ball", "zone: trigger exit ball"}));
    // Resting at its radius above the ground shows that the trigger did not hold it up.
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.02f);
}

TEST_F(ContactCallbackTest, StaticTriggersAndStaticSolidsDoNotReportToEachOther) {
    Lines seen;
    GameObject* ground = Floor("ground");
    // Reaches from y = -1 to 1 and so overlaps the ground all the time; the silence comes from
    // neither side having a body, not from a lack of touch.
    GameObject* zone = Box("zone", Vec3(0, 0, 0), Vec3(2, 2, 2));
    zone->GetComponent<Collider>()->isTrigger = true;
    Listen(ground, seen);
    Listen(zone, seen);
    Steps(10);
    EXPECT_TRUE(seen.empty());
}

TEST_F(ContactCallbackTest, DisabledBehavioursStillHearContacts) {
    Lines seen;
    Floor();
    GameObject* ball = Ball("ball", Vec3(0, 0.5f, 0));
    // Only the listening behaviour is disabled; the ball and its collider go on as before.
    Listen(ball, seen)->SetEnabled(false);
    Steps(1);
    EXPECT_EQ(seen, (Lines{"ball: enter floor"}));
}

// What a behaviour does when its first contact begins.
struct OnEnter : Behaviour {
    std::function<void(const Collision&)> action;
    void OnCollisionEnter(const Collision& c) override {
        // Calling an empty std::function throws, so a behaviour whose action was never set does
        // nothing.
        if (action) action(c);
    }
};

struct DestroyCase {
    const char* name;
    bool destroySelf;
    bool destroyOther;
};

// PhysicsScene is already a test fixture, so the parameter is mixed in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class DestroyInCallbackTest : public PhysicsScene, public ::testing::WithParamInterface<DestroyCase> {};

TEST_P(DestroyInCallbackTest, DestroyedSideHearsNothingMoreAndNoExitIsSent) {
    const DestroyCase& c = GetParam();
    Lines seen;
    GameObject* floor = Floor();
    GameObject* ball = Ball("ball", Vec3(0, 2, 0));
    // These turn false once their object is destroyed, while the raw pointers would dangle. That
    // is why the checks after the steps ask them first.
    Ref<GameObject> ballRef = ball, floorRef = floor;
    auto* act = ball->AddComponent<OnEnter>();
    act->action = [&, this](const Collision& col) {
        // From the ball's side the other object is the floor.
        if (c.destroyOther) engine.Destroy(col.gameObject);
        if (c.destroySelf) engine.Destroy(ball);
    };
    Listen(ball, seen);
    Listen(floor, seen);
    Steps(30);
    // The survivor heard the enter at most once and never an exit.
    for (const auto& l : seen) EXPECT_TRUE(l == "ball: enter floor" || l == "floor: enter ball") << l;
    EXPECT_EQ(bool(ballRef), !c.destroySelf);
    EXPECT_EQ(bool(floorRef), !c.destroyOther);
    // More steps after the destruction, to catch a stay or an exit that would arrive late.
    Steps(30);
    for (const auto& l : seen) EXPECT_TRUE(l == "ball: enter floor" || l == "floor: enter ball") << l;
    // Only in this case is the ball still there to be read and the floor gone from under it.
    if (!c.destroySelf && c.destroyOther) {
        EXPECT_LT(ball->transform().position().y, -1);  // nothing below now
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DestroyInCallbackTest,
                         ::testing::Values(DestroyCase{"Self", true, false}, DestroyCase{"Other", false, true},
                                           DestroyCase{"Both", true, true}),
                         [](const ::testing::TestParamInfo<DestroyCase>& info) { return std::string(info.param.name); });

TEST_F(ContactCallbackTest, DestroyingTheCollidingComponentOnlyStopsItsReports) {
    Lines seen;
    GameObject* floor = Floor();
    GameObject* ball = Ball("ball", Vec3(0, 0.5f, 0));
    auto* act = ball->AddComponent<OnEnter>();
    // Only the component goes. The ball object stays, so its pointer can still be used after the
    // steps.
    act->action = [&](const Collision&) { engine.Destroy(ball->GetComponent<Collider>()); };
    Listen(ball, seen);
    Listen(floor, seen);
    Steps(20);
    // Any stay or exit would fail here: a destroyed collider ends its contacts without a word.
    for (const auto& l : seen) EXPECT_TRUE(l == "ball: enter floor" || l == "floor: enter ball") << l;
    EXPECT_LT(ball->transform().position().y, 0);  // a body without colliders falls through
}

TEST_F(ContactCallbackTest, DisablingAColliderInACallbackEndsItsContactsWithExit) {
    Lines seen;
    GameObject* floor = Floor();
    GameObject* ball = Ball("ball", Vec3(0, 0.5f, 0));
    auto* act = ball->AddComponent<OnEnter>();
    // The collider in the message is that of the other side, so the ball switches off the floor.
    act->action = [&](const Collision& c) { c.collider->SetEnabled(false); };
    Listen(ball, seen);
    Listen(floor, seen);
    Steps(1);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "ball: enter floor"), 1);
    // The floor still hears its enter although its collider may have been disabled by then in the
    // same step.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "floor: enter ball"), 1);
    seen.clear();
    Steps(1);
    // Unlike a destroyed collider, a disabled one ends the contact properly: both sides get one
    // exit in the next step and nothing after that.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "ball: exit floor"), 1);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "floor: exit ball"), 1);
    EXPECT_EQ(seen.size(), 2u);
    seen.clear();
    Steps(60);
    EXPECT_TRUE(seen.empty());
    EXPECT_LT(ball->transform().position().y, -2);
    // Enabled again: the floor is back (the ball is below it by now, so nothing touches).
    floor->GetComponent<Collider>()->SetEnabled(true);
    Steps(1);
    EXPECT_TRUE(seen.empty());
}

TEST_F(ContactCallbackTest, ObjectMadeInactiveLeavesTheWorldAndOnlyTheOtherSideHearsTheExit) {
    Lines seen;
    GameObject* floor = Floor();
    GameObject* ball = Ball("ball", Vec3(0, 0.5f, 0));
    Listen(ball, seen);
    Listen(floor, seen);
    Steps(5);
    seen.clear();
    floor->SetActive(false);
    Steps(1);
    // The inactive floor is not told, in contrast to a disabled collider, where both objects stay
    // active and both hear the exit.
    EXPECT_EQ(seen, (Lines{"ball: exit floor"}));
    Steps(20);
    EXPECT_LT(ball->transform().position().y, 0);
    floor->SetActive(true);
    // The first ball has fallen below the floor, so a fresh one, placed at touching height, has to
    // show that the floor is back.
    GameObject* second = Ball("second", Vec3(5, 0.5f, 0));
    Listen(second, seen);
    Steps(1);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "second: enter floor"), 1);
}

TEST_F(ContactCallbackTest, CallbacksMayCreateAndDestroyBodies) {
    Lines seen;
    GameObject* floor = Floor();
    GameObject* ball = Ball("ball", Vec3(0, 0.5f, 0));
    int made = 0;
    auto* act = ball->AddComponent<OnEnter>();
    act->action = [&](const Collision&) {
        for (int i = 0; i < 5; ++i) {
            // The spawns start 0.1 above the floor and 3 m apart, so each lands by itself and
            // touches no other ball.
            GameObject* b = Ball("spawn", Vec3(3.f * i, 0.6f, 5));
            // The delay leaves time to land; destroyed at once, the spawns would never reach the
            // floor to be counted.
            engine.Destroy(b, 0.5f);
            ++made;
        }
    };
    Listen(floor, seen);
    Steps(100);
    EXPECT_EQ(made, 5);  // only the first ball acts; the spawns carry no OnEnter
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "floor: enter spawn"), 5);
    // The floor and the first ball; all five spawns have left the world.
    EXPECT_EQ(physics->objectsInWorld(), 2);
}

} // namespace
