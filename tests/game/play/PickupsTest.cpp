/*
 * Tests what happens to pickups, magnet-pulled coins and visitors of a hazard zone once a trigger
 * is entered. The pickup tests share MakePickup and either roll the ball through the trigger or
 * call OnTriggerEnter directly; a root object named Spark is the sign that the pickup went off.
 * Objects that may be destroyed are held through Ref, which then reads as false.
 */
#include <gtest/gtest.h>

#include "game/effects/CoinAnimationGamePlay.h"
#include "game/play/Magnet.h"
#include "game/play/PickUp.h"
#include "game/play/TriiggerEvent.h"
#include "tests/game/play/BallRig.h"

using namespace rc;

namespace {

// The first three flags are copied to the component and the last three are the expected outcome.
// When the object itself goes, its children go too, so loopsOff is then not checked and the text
// counts as gone whatever textRemoved says.
struct PickupCase {
    const char* name;
    bool slowDeath, onlyText, destroyObj;
    bool objectStays;
    bool loopsOff;      // the non-text child stops looping
    bool textRemoved;   // the "text" child is gone
};

// A pickup with two looping child effects, one of them a text effect.
game::PickUp* MakePickup(test::BallRig& r, const PickupCase& c) {
    GameObject* go = r.e.CreateObject("Gem");
    go->layer = 2;
    go->transform().SetPosition({0, 0, 3});
    go->AddComponent<BoxCollider>()->isTrigger = true;
    for (const char* child : {"sparkle", "scoretext"})
        r.e.CreateObject(child, &go->transform())->AddComponent<ParticleSystem>()->loop = true;
    auto* p = go->AddComponent<game::PickUp>();
    p->SlowDeath = c.slowDeath;
    p->onlyText = c.onlyText;
    p->DestroyObj = c.destroyObj;
    p->color_ = {1, 0, 0, 1};
    p->pickupEffect = {r.e.resources().Load<Prefab>("Spark")};
    return p;
}

} // namespace

class PickupGoOff : public ::testing::TestWithParam<PickupCase> {};

TEST_P(PickupGoOff, FollowsItsRemovalFlags) {
    const PickupCase& c = GetParam();
    test::BallRig r;
    game::PickUp* p = MakePickup(r, c);
    Ref<GameObject> gem = &p->gameObject();
    // The children are looked up now because the gem may no longer exist after the frames below.
    Ref<ParticleSystem> sparkle = gem->transform().Find("sparkle")->gameObject().GetComponent<ParticleSystem>();
    Ref<GameObject> text = &gem->transform().Find("scoretext")->gameObject();
    r.Settle();
    r.rb->SetVelocity({0, 0, 5});
    // One second at speed 5 covers about 5 units, enough to enter the pickup at z = 3 and leave it
    // behind.
    r.Frames(60);
    EXPECT_EQ(static_cast<bool>(gem), c.objectStays);
    EXPECT_NE(r.e.FindPath("Spark"), nullptr) << "its effects were spawned";
    if (sparkle) {
        EXPECT_EQ(!sparkle->loop, c.loopsOff);
        EXPECT_EQ(sparkle->startColor, Color(1, 0, 0, 1)) << "recoloured";
    }
    EXPECT_EQ(!text, c.textRemoved || !c.objectStays);
    if (gem) {
        EXPECT_TRUE(gem->GetComponent<game::PickUp>()->already_simulated);
    }
}

// DestroyObj decides only when SlowDeath and onlyText are both off: the first three rows set it
// and the object still stays. SlowDeath alone stops the loops, onlyText alone removes the text
// child, and the two together do neither.
INSTANTIATE_TEST_SUITE_P(Play, PickupGoOff,
                         ::testing::Values(PickupCase{"Defaults", true, false, true, true, true, false},
                                           PickupCase{"SlowOnlyText", true, true, true, true, false, false},
                                           PickupCase{"StripText", false, true, true, true, false, true},
                                           PickupCase{"Destroy", false, false, true, false, false, false},
                                           PickupCase{"Keep", false, false, false, true, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PickUp, GoesOffOnceAndOnlyForItsTag) {
    test::BallRig r;
    game::PickUp* p = MakePickup(r, {"", true, false, true, true, true, false});
    // An entry with the wrong tag must leave already_simulated unset; otherwise the proper entry
    // that follows would be refused.
    p->_tag_ = "somethingElse";
    r.Frames(1);
    Collider& ballCollider = *r.ball->GetComponent<Collider>();
    p->OnTriggerEnter(ballCollider);
    EXPECT_FALSE(p->already_simulated);
    p->_tag_ = "myball";
    p->OnTriggerEnter(ballCollider);
    p->OnTriggerEnter(ballCollider);
    int sparks = 0;
    // The comparison adds 1 for each root with that name, so a second burst would show as 2.
    for (GameObject* root : r.e.Roots()) sparks += root->name == "Spark";
    EXPECT_EQ(sparks, 1) << "a second entry does nothing";
}

TEST(Magnet, PulledCoinsAreCreditedOnceOnArrival) {
    test::BallRig r({"COIN"});
    GameObject* magnetObject = r.e.CreateObject("Magnet");
    magnetObject->layer = 2;
    auto* trigger = magnetObject->AddComponent<SphereCollider>();
    trigger->isTrigger = true;
    trigger->radius = 4;
    auto* kinematic = magnetObject->AddComponent<Rigidbody>();
    kinematic->isKinematic = true;
    auto* magnet = magnetObject->AddComponent<game::Magnet>();
    magnet->target = &r.ball->transform();
    // At distance 3 the coin lies inside the magnet's radius of 4 from the start, so nothing has
    // to move for the pull to begin.
    GameObject* coin = r.AddCoin({3, 0, 0});
    Ref<GameObject> ref = coin;
    EXPECT_EQ(game::Magnet::main.get(), magnet);
    // Early enough that the coin is still in flight: it must exist and already carry the animation
    // component.
    r.Frames(5);
    ASSERT_TRUE(ref);
    EXPECT_NE(coin->GetComponent<game::CoinAnimationGamePlay>(), nullptr) << "the magnet started the hop";
    r.Frames(60);
    EXPECT_FALSE(ref);
    // One coin is worth 30, so a credit at the catch and another on arrival would show as 60.
    EXPECT_EQ(r.pc->TotalCoins, 30) << "credited once, at the end of the flight";
}

TEST(TriiggerEvent, DestroysPlayersOnlyAndRunsContentListeners) {
    test::BallRig r;
    GameObject* zone = r.e.CreateObject("Hazard");
    auto* hazard = zone->AddComponent<game::TriiggerEvent>();
    hazard->listeners = {"deathtext"};
    hazard->SetEnabled(false);
    // The component was already enabled when it was added, before the list was filled, so it has
    // to be switched off and on to pick the names up.
    hazard->SetEnabled(true);  // listeners are taken when enabled
    GameObject* visitor = r.e.CreateObject("Visitor");
    visitor->tag = "Enemy";
    auto* vc = visitor->AddComponent<BoxCollider>();
    Ref<GameObject> vref = visitor;
    hazard->OnTriggerEnter(*vc);
    EXPECT_TRUE(vref);
    visitor->tag = "Player";
    // Same object and same collider; only the tag differs from the call that left the visitor
    // alone.
    hazard->OnTriggerEnter(*vc);
    EXPECT_FALSE(vref);
    EXPECT_TRUE(r.g.log.Contains("Dead"));
    EXPECT_EQ(game::TriiggerEvent::te.get(), hazard);
}
