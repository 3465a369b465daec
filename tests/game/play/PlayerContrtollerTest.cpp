/*
 * Tests the ball controller through a run: falls, lives and revival, checkpoints, contacts chosen
 * by tag, lifts, pipes, coins and the finish. Some tests roll the ball through real frames; others
 * build a Collision by hand, fill in the fields that contact needs and call the handler directly.
 * The names given to the rig are the effects it has clips for, so the count of one-shots tells
 * whether a given effect was requested. The controller's instance and checkPoint are static and so
 * outlive a single object, which is why tests set checkPoint only after building the rig.
 */
#include <gtest/gtest.h>

#include "engine/store/KeyValueStore.h"
#include "game/effects/CoinAnimationGamePlay.h"
#include "game/play/CheckPoint.h"
#include "tests/game/play/BallRig.h"

using namespace rc;
using game::PlayerContrtoller;
using game::PlayerState;

namespace {

// Builds a checkpoint whose respawn point is its child named position, not its own centre: a
// checkpoint at (0, 1, 12) with the child one unit lower sends the ball to (0, 0, 12).
GameObject* MakeCheckpoint(test::BallRig& r, const std::string& name, Vec3 at) {
    GameObject* cp = r.e.CreateObject(name);
    cp->tag = "CheckPoint";
    cp->layer = 2;
    cp->transform().SetPosition(at);
    cp->AddComponent<BoxCollider>()->isTrigger = true;
    cp->AddComponent<game::CheckPoint>();
    GameObject* mark = r.e.CreateObject("position", &cp->transform());
    mark->transform().SetLocalPosition({0, -1, 0});
    return cp;
}

// Puts the ball far below the level with nothing under it and runs the one frame in which the
// controller reacts. That frame also moves a surviving ball back to the checkpoint, so one call
// costs one life.
void Fall(test::BallRig& r) {
    r.ball->transform().SetPosition({0, -150, 0});
    r.Frames(1);
}

// Sounds add up over a test: one at the start and one for each of three falls makes 4.
int OneShots(test::BallRig& r) { return r.sfx->oneShotsPlaying(); }

} // namespace

// One rig at a time: the ball controller is a singleton, and a second one removes itself.
TEST(PlayerContrtoller, OnlyTheStartResetsTheRespawnPoint) {
    test::BallRig r({"RESPAWN"});
    EXPECT_EQ(PlayerContrtoller::checkPoint, Vec3(0)) << "before any checkpoint it is the origin";
    // Set after the rig has started the controller. The value must survive a frame, since a reset
    // in per-frame work would send each fall back to the origin.
    PlayerContrtoller::checkPoint = Vec3(9);
    r.Frames(1);
    EXPECT_EQ(PlayerContrtoller::checkPoint, Vec3(9));
    Fall(r);
    EXPECT_EQ(r.ball->transform().position(), Vec3(9));
    EXPECT_EQ(r.pc->Life, 2);
}

TEST(PlayerContrtoller, FallsRespawnAtTheLastCheckpointAndCostALife) {
    test::BallRig rig({"CHECKPOINT"});
    MakeCheckpoint(rig, "CP1", {0, 1, 5});
    GameObject* cp2 = MakeCheckpoint(rig, "CP2", {0, 1, 12});
    rig.Settle();
    rig.rb->SetVelocity({0, 0, 8});
    // 150 frames are 2.5 s, time enough at speed 8 to roll through z = 5 and then z = 12.
    rig.Frames(150);
    EXPECT_EQ(PlayerContrtoller::checkPoint, Vec3(0, 0, 12)) << "the second one entered wins";
    EXPECT_EQ(cp2->tag, "Untagged") << "a checkpoint counts once";
    Fall(rig);
    EXPECT_EQ(rig.ball->transform().position(), Vec3(0, 0, 12));
    EXPECT_EQ(rig.rb->velocity(), Vec3(0));
    EXPECT_EQ(rig.pc->Life, 2);
}

TEST(PlayerContrtoller, ASecondBallControllerRemovesItself) {
    test::BallRig r;
    GameObject* other = r.e.CreateObject("Other");
    Ref<GameObject> ref = other;
    // The duplicate's whole object is destroyed during this call, so the pointer it returns is not
    // kept.
    other->AddComponent<PlayerContrtoller>();
    EXPECT_FALSE(ref);
    EXPECT_EQ(PlayerContrtoller::instance.get(), r.pc);
}

TEST(PlayerContrtoller, AGroundedBallBelowTheLimitIsNotRespawned) {
    test::BallRig r;
    // The floor moves down with the ball, so the ball lands and stays grounded. Depth alone must
    // not cost a life: a ball resting on something this low is still in play.
    r.floor->transform().SetPosition({0, -150.75f, 0});
    r.ball->transform().SetPosition({0, -150, 0});
    r.Frames(5);
    EXPECT_EQ(r.touch->playerState, PlayerState::Grounded);
    EXPECT_LT(r.ball->transform().position().y, -100.f);
    EXPECT_EQ(r.pc->Life, 3);
}

TEST(PlayerContrtoller, ThreeLivesThenTheLoss) {
    test::BallRig r({"RESPAWN"});
    EXPECT_EQ(OneShots(r), 1) << "Life 3 at start sounds once";
    std::vector<int> lives;
    for (int i = 0; i < 3; ++i) {
        Fall(r);
        lives.push_back(r.pc->Life);
        EXPECT_FALSE(r.panel->_paused);
    }
    EXPECT_EQ(lives, (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(OneShots(r), 4);
    // Life 0 is still a playable state. The loss comes with the fourth fall, which takes the count
    // to -1.
    Fall(r);
    EXPECT_EQ(r.pc->Life, -1);
    EXPECT_TRUE(r.panel->_paused);
    EXPECT_TRUE(r.panel->losePanel->activeSelf());
    EXPECT_TRUE(r.panel->OutofLives->activeSelf());
    EXPECT_FALSE(r.panel->LevelFailed->activeSelf());
    EXPECT_FALSE(r.ball->activeSelf()) << "the ball's object is hidden by the lose panel";
    EXPECT_FALSE(r.rb->useGravity);
    EXPECT_FALSE(r.panel->GamePlay->activeSelf());
}

TEST(PlayerContrtoller, RevivalAtTheCheckpointLeavesNoLifeInReserve) {
    test::BallRig r({"BUTTON"});
    PlayerContrtoller::checkPoint = {0, 0, 3};
    // Set by hand so that the very next fall is the losing one.
    r.pc->Life = 0;
    r.Frames(1);
    Fall(r);
    ASSERT_EQ(r.pc->Life, -1);
    r.pc->chanceOnRewardedVideo();
    EXPECT_TRUE(r.pc->adLife);
    // The revival lifts the count from -1 to 0 and no higher, so one more fall brings it back to
    // -1 and loses again.
    EXPECT_EQ(r.pc->Life, 0);
    EXPECT_EQ(r.ball->transform().position(), Vec3(0, 0, 3));
    EXPECT_FALSE(r.panel->losePanel->activeSelf());
    EXPECT_FALSE(r.panel->_paused) << "the revival plays on, so the rolling sound may play again";
    EXPECT_TRUE(r.rb->useGravity);
    EXPECT_NE(r.touch->playerState, PlayerState::Stall);
    EXPECT_EQ(OneShots(r), 1);
    r.ball->SetActive(true);  // shown again by the manager's player object in a real scene
    Fall(r);
    EXPECT_EQ(r.pc->Life, -1) << "the next fall loses again";
}

// A contact tag and the effect it should request. Several tags may share one effect, as BridgeRamp
// and Damp do, and the row with boxsound in lower case shows that tags are matched by exact case.
struct ContactCase {
    const char* name;
    const char* tag;
    const char* effect;  // the effect name it requests, or ""
};

class ContactTags : public ::testing::TestWithParam<ContactCase> {};

TEST_P(ContactTags, RequestTheirEffect) {
    const ContactCase& c = GetParam();
    // The rig gets a clip for the expected effect and no other, so a single one-shot means that
    // this very effect was asked for. An empty name gives a rig with no clips.
    test::BallRig r(c.effect[0] ? std::vector<std::string>{c.effect} : std::vector<std::string>{});
    GameObject* other = r.e.CreateObject("Other");
    other->tag = c.tag;
    other->AddComponent<BoxCollider>();
    Collision hit;
    hit.gameObject = other;
    hit.transform = &other->transform();
    hit.collider = other->GetComponent<Collider>();
    // The point comes first, then the normal. A BoxSound contact places sparks from these two
    // values, so the hit has to carry a contact.
    hit.contacts.push_back({Vec3(1, 0, 0), Vec3(0, 0, -1), nullptr, nullptr, 0});
    r.pc->OnCollisionEnter(hit);
    EXPECT_EQ(OneShots(r), c.effect[0] ? 1 : 0);
    r.Frames(1);
}

INSTANTIATE_TEST_SUITE_P(Play, ContactTags,
                         ::testing::Values(ContactCase{"BoxSound", "BoxSound", "BOX"}, ContactCase{"pipeSound", "pipeSound", "PIPESOUND"},
                                           ContactCase{"pipeRollingSound", "pipeRollingSound", "PIPEROLLING"},
                                           ContactCase{"BridgeRamp", "BridgeRamp", "DAMP"}, ContactCase{"Damp", "Damp", "DAMP"},
                                           ContactCase{"Jump", "Jump", "JUMP"}, ContactCase{"pendulum", "pendulum", "BOX"},
                                           ContactCase{"SphereHurdle", "SphereHurdle", "SPHERE"}, ContactCase{"lift", "lift", ""},
                                           ContactCase{"OtherCase", "boxsound", ""}, ContactCase{"Untagged", "Untagged", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PlayerContrtoller, SparksAppearAtTheContactAndGoAfterTwoSeconds) {
    test::BallRig r({"BOX"});
    GameObject* crate = r.e.CreateObject("Crate");
    crate->tag = "BoxSound";
    Collision hit;
    hit.gameObject = crate;
    hit.contacts.push_back({Vec3(2, 0, 1), Vec3(1, 0, 0), nullptr, nullptr, 0});
    r.pc->OnCollisionEnter(hit);
    GameObject* spark = r.e.FindPath("Spark");
    ASSERT_NE(spark, nullptr);
    EXPECT_EQ(spark->transform().position(), Vec3(2, 0, 1));
    EXPECT_NEAR(spark->transform().up().x, 1.f, 1e-5f) << "its up axis turned onto the normal";
    Ref<GameObject> ref = spark;
    // One frame short of two seconds at 60 frames a second; the two frames after that cross the
    // limit.
    r.Frames(119);
    EXPECT_TRUE(ref);
    r.Frames(2);
    EXPECT_FALSE(ref);
}

TEST(PlayerContrtoller, BreakablesExplodeAndGoBombsBlowUpCarsArePushed) {
    test::BallRig r;
    // Counts the Explode messages it receives, standing in for a real breakable part.
    struct Spy : Behaviour {
        int explodes = 0;
        void Explode() { ++explodes; }
    };
    // The message is sent by name, so the type and its Explode method have to be registered before
    // a contact can reach them.
    r.e.types().Add<Spy>("Spy").Op("Explode", &Spy::Explode);
    for (const char* tag : {"glass", "fruit", "wood", "wood2"}) {
        SCOPED_TRACE(tag);
        GameObject* prop = r.e.CreateObject("Prop");
        prop->tag = tag;
        auto* own = prop->AddComponent<Spy>();
        auto* piece = r.e.CreateObject("Piece", &prop->transform())->AddComponent<Spy>();
        Ref<GameObject> ref = prop;
        Collision hit;
        hit.gameObject = prop;
        r.pc->OnCollisionEnter(hit);
        EXPECT_FALSE(ref) << "the prop goes";
        // The prop is already destroyed here. The counters can still be read through the raw
        // pointers because no frame has run since; the frame at the end of the loop comes after
        // the last read.
        EXPECT_EQ(own->explodes, 1);
        EXPECT_EQ(piece->explodes, 1) << "the message reaches its children first";
        r.Frames(1);
    }

    r.pc->expparticels = {r.e.resources().Load<Prefab>("Effects/Explosion")};
    GameObject* bomb = r.e.CreateObject("Bomb");
    bomb->tag = "bomb";
    Ref<GameObject> bombRef = bomb;
    Collision boom;
    boom.gameObject = bomb;
    r.pc->OnCollisionEnter(boom);
    EXPECT_FALSE(bombRef);
    // The effect is found under the last part of the prefab's path, and held through a Ref because
    // it removes itself later in the test.
    Ref<GameObject> effect = r.e.FindPath("Explosion");
    EXPECT_TRUE(effect);

    GameObject* car = r.e.CreateObject("Car");
    car->tag = "car";
    car->transform().SetPosition({5, 0, 0});
    auto* carBody = car->AddComponent<Rigidbody>();
    car->AddComponent<BoxCollider>();
    carBody->SetUseGravity(false);
    Collision crash;
    crash.gameObject = car;
    // The push acts on this body, so the collision must name it as well as the object.
    crash.rigidbody = carBody;
    r.pc->OnCollisionEnter(crash);
    // The push shows in the car's velocity only after a physics step, so a frame runs before it is
    // read.
    r.Frames(1);
    Ref<GameObject> carRef = car;
    EXPECT_TRUE(carRef) << "the car stays";
    EXPECT_GT(glm::length(carBody->velocity()), 10.f) << "pushed along the ball's forward axis";
    // With the frame above, 126 have passed since the explosion, beyond the 120 that make two
    // seconds.
    r.Frames(125);
    EXPECT_FALSE(effect) << "explosions go after 2 s";
}

TEST(PlayerContrtoller, LiftsCarryTheBallUntilTheContactEnds) {
    test::BallRig r;
    GameObject* lift = r.e.CreateObject("Lift");
    lift->tag = "lift";
    Collision on;
    on.gameObject = lift;
    r.pc->OnCollisionEnter(on);
    EXPECT_EQ(r.ball->transform().parent(), &lift->transform());
    GameObject* second = r.e.CreateObject("Lift2");
    second->tag = "lift";
    Collision onSecond;
    onSecond.gameObject = second;
    // The ball is carried by becoming a child of the lift. Entering a second lift moves it
    // straight there, with no exit from the first needed.
    r.pc->OnCollisionEnter(onSecond);
    EXPECT_EQ(r.ball->transform().parent(), &second->transform());
    r.pc->OnCollisionExit(on);
    EXPECT_EQ(r.ball->transform().parent(), nullptr) << "either lift's end releases the ball";
}

TEST(PlayerContrtoller, PipeSoundUsesItsOwnSourceScaledByTheEffectsVolume) {
    test::BallRig r({"PIPEROLLING", "COIN"});
    auto* pipe = r.e.CreateObject("PipeSource")->AddComponent<AudioSource>();
    pipe->clip = test::BallRig::Clip("pipe", 1);
    pipe->loop = true;
    r.pc->pipeSource = pipe;
    // The pipe's volume must be scaled by this value without writing to it, because it belongs to
    // the player's settings.
    r.sfx->volume = 0.5f;  // what the player set for effects
    GameObject* tube = r.e.CreateObject("Pipe");
    tube->tag = "pipeRollingSound";
    Collision in;
    in.gameObject = tube;
    r.pc->OnCollisionEnter(in);
    EXPECT_FALSE(r.pc->pipeRoll);
    EXPECT_TRUE(pipe->isPlaying());
    r.rb->SetVelocity({0, 0, 20});
    r.pc->OnCollisionStay(in);
    // Speed 20 out of 50 gives 0.4, and the effects volume of 0.5 halves that to 0.2.
    EXPECT_FLOAT_EQ(pipe->volume, 20.f / 50 * 0.5f);
    EXPECT_FLOAT_EQ(r.sfx->volume, 0.5f) << "the effects source keeps the player's volume";
    EXPECT_FALSE(r.touch->PlayRollingSound);
    // Started on the effects source while the pipe still sounds, to show that leaving the pipe
    // stops the pipe's own source and nothing else.
    game::NewVolumerControllers::Play("COIN");
    r.pc->OnCollisionExit(in);
    EXPECT_FALSE(pipe->isPlaying());
    EXPECT_TRUE(r.sfx->isPlaying()) << "leaving the pipe cuts no other effect";
    EXPECT_TRUE(r.touch->PlayRollingSound);

    r.sfx->volume = 0;  // effects off: the pipe is silent too
    r.pc->OnCollisionEnter(in);
    // The volume is worked out while the contact lasts, so the entry is followed by a stay before
    // the check.
    r.pc->OnCollisionStay(in);
    EXPECT_EQ(pipe->volume, 0.f);
}

TEST(PlayerContrtoller, CoinsAreWorthThirtyCountOnceAndHopAway) {
    test::BallRig r({"COIN"});
    GameObject* coin = r.AddCoin({0, 0, 4});
    Ref<GameObject> ref = coin;
    r.Settle();
    r.rb->SetVelocity({0, 0, 6});
    while (r.pc->TotalCoins == 0 && r.e.time().frameCount < 200) r.Frames(1);
    EXPECT_EQ(r.pc->TotalCoins, 30);
    EXPECT_EQ(r.pc->count, 30);
    EXPECT_EQ(OneShots(r), 1);
    // The catch has just happened, and the coin must outlive it by these 10 frames. The 30 after
    // them bring the total to 40, by which time the hop is over.
    r.Frames(10);
    EXPECT_TRUE(ref) << "still hopping";
    r.Frames(30);
    EXPECT_EQ(r.pc->TotalCoins, 30) << "the hop credits nothing more";
    EXPECT_FALSE(ref) << "the hop ends by removing the coin";
    // The list keeps its entry after the coin is gone, and that entry then reads as false. Code
    // that walks coinList has to test each one before using it.
    EXPECT_EQ(r.pc->coinList.size(), 1u);
    EXPECT_FALSE(r.pc->coinList.front());
}

TEST(PlayerContrtoller, TheFinishFreezesBanksAndOpensTheWinPanelLater) {
    test::BallRig r({"FIREWORK", "WIN"});
    auto* store = r.e.Service<KeyValueStore>();
    store->SetInt("level", 4);
    store->SetInt("Coins", 100);
    // Coins collected in this run, held apart from the 100 in the store until the finish adds
    // them: 100 + 60 = 160.
    r.pc->TotalCoins = 60;
    BoxCollider* zone = r.AddFinish(5);
    r.Settle();
    r.rb->SetVelocity({0, 0, 8});
    int frames = 0;
    while (r.touch->playerState != PlayerState::Stall && frames++ < 120) r.Frames(1);
    ASSERT_EQ(r.touch->playerState, PlayerState::Stall);
    // With its collider disabled the finish cannot be entered again and bank the run twice.
    EXPECT_FALSE(zone->enabled());
    EXPECT_EQ(store->GetInt("level"), 5);
    EXPECT_EQ(store->GetInt("Coins"), 160);
    r.Frames(60);
    EXPECT_LT(glm::length(r.rb->velocity()), 0.05f) << "stopped 0.4 s after a slow finish";
    // Raised after the first banking. Opening the panel must add just the difference, 160 + 30 =
    // 190, not the whole run's 90 again.
    r.pc->TotalCoins += 30;  // a coin still hopping at the finish
    // About five seconds after the finish in all, by when the delayed panel must be open.
    r.Frames(4 * 60 + 5);
    EXPECT_TRUE(r.panel->WinPanel->activeSelf());
    EXPECT_EQ(store->GetInt("Coins"), 190) << "what the panel shows is what was banked";
    // The level went from 4 to 5 at the finish; the second banking must not advance it again.
    EXPECT_EQ(store->GetInt("level"), 5);
    r.pc->DoubleTheRewardGamePlay();
    // The first call adds the run's 90 coins, 190 + 90 = 280. Without a guard this second one
    // would make it 370.
    r.pc->DoubleTheRewardGamePlay();
    EXPECT_EQ(store->GetInt("Coins"), 280) << "doubling banks the run's coins once more, once";
}
