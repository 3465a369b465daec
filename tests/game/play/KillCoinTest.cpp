/*
 * Calls a KillCoin component's collision and trigger handlers directly, with no physics contact,
 * and watches whether the coin goes and what sounds. CoinRig creates the coin and a tagged
 * toucher, then runs one frame so that the timeout is already counting when a test body begins.
 * From there the tests count frames, 60 to the second, to land just before or just after the
 * two-second mark.
 */
#include <gtest/gtest.h>

#include "engine/physics/Physics.h"
#include "game/play/KillCoin.h"
#include "tests/game/effects/DestroyProbe.h"
#include "tests/game/play/BallRig.h"

using namespace rc;

namespace {

// A 2D coin next to the ball rig's effect player (which has a clip for "COIN").
struct CoinRig {
    test::BallRig r{{"COIN"}};
    GameObject* coin = nullptr;
    game::KillCoin* kill = nullptr;
    test::DestroyRecord record;
    // Turns false once the coin is destroyed, which the raw coin pointer cannot show.
    Ref<GameObject> ref;
    GameObject* toucher = nullptr;

    CoinRig() {
        coin = r.e.CreateObject("Coin2D");
        kill = coin->AddComponent<game::KillCoin>();
        test::DestroyProbe::On(*coin, record);
        ref = coin;
        toucher = r.e.CreateObject("Collector");
        // The tag KillCoin looks for on the object that touches it; with another tag the touch is
        // ignored.
        toucher->tag = "Coin";
        r.Frames(1);  // Start schedules the timeout
    }
    int Sounds() const { return r.sfx->oneShotsPlaying(); }
};

struct TouchCase {
    const char* name;
    void (*touch)(game::KillCoin&, GameObject& other);
};

void Touch2D(game::KillCoin& k, GameObject& other) { k.OnCollisionEnter2D(other); }
void Contact3D(game::KillCoin& k, GameObject& other) {
    Collision c;
    c.gameObject = &other;
    c.transform = &other.transform();
    k.OnCollisionEnter(c);
}
void Trigger3D(game::KillCoin& k, GameObject& other) {
    // This handler takes a collider, not an object, so the toucher gets one on demand.
    auto* collider = other.GetComponent<Collider>();
    if (!collider) collider = other.AddComponent<BoxCollider>();
    k.OnTriggerEnter(*collider);
}

} // namespace

class KillCoinTouch : public ::testing::TestWithParam<TouchCase> {};

TEST_P(KillCoinTouch, TouchedAfterOneSecondGoesAtOnceAndOnlyOnce) {
    CoinRig c;
    // With the rig's own frame this makes 60, one second into the two.
    c.r.Frames(59);
    ASSERT_TRUE(c.ref);
    GetParam().touch(*c.kill, *c.toucher);
    EXPECT_FALSE(c.ref) << "gone at once";
    EXPECT_EQ(c.Sounds(), 1) << "COIN played";
    c.r.Frames(90);  // past the 2 s timeout
    EXPECT_EQ(c.record.destroys, 1) << "not destroyed a second time";
    EXPECT_TRUE(c.r.e.FindPath("Collector")) << "the collector stays";
}

INSTANTIATE_TEST_SUITE_P(Play, KillCoinTouch,
                         ::testing::Values(TouchCase{"Contact2D", Touch2D}, TouchCase{"Contact3D", Contact3D},
                                           TouchCase{"Trigger3D", Trigger3D}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(KillCoin, UntouchedGoesAfterTwoSecondsSilently) {
    CoinRig c;
    c.r.Frames(118);  // 119 frames since creation: just short of 2 s after Start
    EXPECT_TRUE(c.ref);
    // 119 + 2 = 121 frames, just past the timeout.
    c.r.Frames(2);
    EXPECT_FALSE(c.ref);
    EXPECT_EQ(c.record.destroys, 1);
    EXPECT_EQ(c.Sounds(), 0);
}

TEST(KillCoin, IgnoresObjectsNotTaggedCoin) {
    CoinRig c;
    c.toucher->tag = "myball";
    c.kill->OnCollisionEnter2D(*c.toucher);
    EXPECT_TRUE(c.ref);
    EXPECT_FALSE(c.kill->killed);
    EXPECT_EQ(c.Sounds(), 0);
}

TEST(KillCoin, ASecondTouchInTheSameFramePlaysNothingMore) {
    CoinRig c;
    c.kill->OnCollisionEnter2D(*c.toucher);
    // The first touch has already destroyed the coin, yet the component is still used through its
    // raw pointer; that holds because no frame runs in between.
    c.kill->OnCollisionEnter2D(*c.toucher);
    EXPECT_TRUE(c.kill->killed);
    EXPECT_EQ(c.Sounds(), 1);
}
