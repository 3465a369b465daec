/*
 * Tests of what the physics world answers when asked, and of telling it to let things pass through
 * each other. The query tests share the small static scene of QueryScene and mostly run no frame,
 * so the queries themselves must pick up new, moved or switched-off colliders. The ignore tests do
 * step the world and judge by height whether a ball rests on the floor or falls through it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "tests/engine/physics/PhysicsScene.h"

using namespace rc;
using rc::test::PhysicsScene;
using Names = std::vector<std::string>;

namespace {

// Sorted so that tests do not depend on the order in which hits are reported; expected lists must
// therefore be alphabetical. Duplicates are kept, so a collider reported twice fails the
// comparison.
Names NamesOf(const std::vector<Collider*>& hits) {
    Names out;
    for (Collider* c : hits) out.push_back(c->gameObject().name);
    std::sort(out.begin(), out.end());
    return out;
}

// Around the origin: "ground" (layer 0), "wall" (layer 3), "water" (a trigger on layer 8),
// and "far" (layer 0, out of reach of the query sphere).
class QueryScene : public PhysicsScene {
protected:
    QueryScene() {
        Box("ground", Vec3(0, -0.5f, 0), Vec3(10, 1, 10));
        // The wall spans x from 1 to 2 and the water x from -2 to -1, so a sphere of radius 1.2
        // around x = 0 reaches 0.2 into both. The wall's top is at y = 2, the ground's at y = 0.
        Box("wall", Vec3(1.5f, 1, 0), Vec3(1, 2, 1))->layer = 3;
        GameObject* water = Box("water", Vec3(-1.5f, 0.5f, 0), Vec3(1, 1, 1));
        water->layer = 8;
        water->GetComponent<Collider>()->isTrigger = true;
        Box("far", Vec3(20, 0, 0), Vec3(1, 1, 1));
    }
};

struct MaskCase {
    const char* name;
    uint32_t mask;
    int triggers;  // -1: the global setting (left on), 0: excluded, 1: included
    bool globalTriggers;
    Names expected;
};

// Each case gives a layer mask and a trigger choice. The choice made in the call wins over the
// global setting, which counts only when the call leaves it out.
class OverlapSphereTest : public QueryScene, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(OverlapSphereTest, FindsCollidersOnTheMasksLayers) {
    const MaskCase& c = GetParam();
    physics->queriesHitTriggers = c.globalTriggers;
    // Before any step: the query brings the new colliders into the world itself.
    std::vector<Collider*> hits = c.triggers < 0 ? physics->OverlapSphere(Vec3(0, 0.5f, 0), 1.2f, c.mask)
                                                 : physics->OverlapSphere(Vec3(0, 0.5f, 0), 1.2f, c.mask, c.triggers == 1);
    EXPECT_EQ(NamesOf(hits), c.expected);
}

// Bit n of the mask selects layer n, so (1u << 3) | (1u << 8) finds the wall and the water. A mask
// of 0 finds nothing; it does not mean "no filter".
INSTANTIATE_TEST_SUITE_P(
    Masks, OverlapSphereTest,
    ::testing::Values(MaskCase{"All", kAllLayers, -1, true, {"ground", "wall", "water"}},
                      MaskCase{"DefaultLayerOnly", 1u << 0, -1, true, {"ground"}},
                      MaskCase{"WallLayer", 1u << 3, -1, true, {"wall"}},
                      MaskCase{"TriggerLayer", 1u << 8, -1, true, {"water"}},
                      MaskCase{"TwoLayers", (1u << 3) | (1u << 8), -1, true, {"wall", "water"}},
                      MaskCase{"NoLayer", 0, -1, true, {}},
                      MaskCase{"UnusedLayer", 1u << 20, -1, true, {}},
                      MaskCase{"TriggersExcluded", kAllLayers, 0, true, {"ground", "wall"}},
                      MaskCase{"GlobalSettingOff", kAllLayers, -1, false, {"ground", "wall"}},
                      MaskCase{"TriggersAskedForDespiteGlobal", kAllLayers, 1, false, {"ground", "wall", "water"}}),
    [](const ::testing::TestParamInfo<MaskCase>& info) { return std::string(info.param.name); });

class QueryTest : public QueryScene {};

TEST_F(QueryTest, SphereOutOfReachFindsNothingAndTouchingCounts) {
    EXPECT_TRUE(physics->OverlapSphere(Vec3(0, 5, 0), 1).empty());
    // The centre is 1.01 above the ground's top corner at (5, 0, 5), so a radius of 1.02 overlaps
    // it by just 0.01.
    EXPECT_EQ(NamesOf(physics->OverlapSphere(Vec3(5, 1.01f, 5), 1.02f)), (Names{"ground"}));
}

TEST_F(QueryTest, SeesCollidersWhereScriptsMovedThem) {
    // No step follows the move: the query has to see the new position, 20 units away from the old
    // one, by itself.
    engine.FindPath("far")->transform().SetPosition(Vec3(0, 3, 0));
    EXPECT_EQ(NamesOf(physics->OverlapSphere(Vec3(0, 3, 0), 0.2f)), (Names{"far"}));
}

// Both objects lie within the sphere's reach, so only their switched-off state can keep them out
// of the result.
TEST_F(QueryTest, InactiveAndDisabledCollidersAreNotFound) {
    engine.FindPath("wall")->SetActive(false);
    engine.FindPath("water")->GetComponent<Collider>()->SetEnabled(false);
    EXPECT_EQ(NamesOf(physics->OverlapSphere(Vec3(0, 0.5f, 0), 1.2f)), (Names{"ground"}));
}

TEST_F(QueryTest, RaycastHitsTheNearestSurface) {
    RaycastHit hit;
    // From y = 10 down to the wall's top at y = 2 is 8. The ground lies below on the same line and
    // must not be the one reported.
    ASSERT_TRUE(physics->Raycast(Vec3(1.5f, 10, 0), Vec3(0, -1, 0), 100, hit));
    EXPECT_EQ(hit.collider->gameObject().name, "wall");
    EXPECT_NEAR(hit.distance, 8, 1e-3f);
    EXPECT_NEAR(hit.point.y, 2, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1, 1e-4f);
    EXPECT_EQ(hit.rigidbody, nullptr);

    // The direction has length 2, yet the distance is in world units: 10 down to the ground, not
    // 5. The mask leaves out the wall's layer, and an infinite range is accepted.
    ASSERT_TRUE(physics->Raycast(Vec3(1.5f, 10, 0), Vec3(0, -2, 0), std::numeric_limits<float>::infinity(), hit, 1u << 0));
    EXPECT_EQ(hit.collider->gameObject().name, "ground");
    EXPECT_NEAR(hit.distance, 10, 1e-3f);

    // A range of 5 ends at y = 5, still above the wall.
    EXPECT_FALSE(physics->Raycast(Vec3(1.5f, 10, 0), Vec3(0, -1, 0), 5, hit));
    // A zero direction is a plain miss.
    EXPECT_FALSE(physics->Raycast(Vec3(0, 10, 0), Vec3(0, 0, 0), 100, hit));
}

TEST_F(QueryTest, RaycastSkipsTriggersWhenAsked) {
    RaycastHit hit;
    ASSERT_TRUE(physics->Raycast(Vec3(-1.5f, 10, 0), Vec3(0, -1, 0), 100, hit));
    EXPECT_EQ(hit.collider->gameObject().name, "water");
    // The last argument leaves triggers out, so the ray goes on through the water to the ground
    // beneath it.
    ASSERT_TRUE(physics->Raycast(Vec3(-1.5f, 10, 0), Vec3(0, -1, 0), 100, hit, kAllLayers, false));
    EXPECT_EQ(hit.collider->gameObject().name, "ground");
}

// The colliders sit on children and the Rigidbody on their parent. The hit names the child's
// collider, but its rigidbody and transform are those of the cart.
TEST_F(QueryTest, RaycastReportsTheBodyOfAChildCollider) {
    GameObject* cart = engine.CreateObject("cart");
    cart->transform().SetPosition(Vec3(0, 5, 0));
    auto* rb = cart->AddComponent<Rigidbody>();
    rb->isKinematic = true;
    Box("seat", Vec3(0.5f, 5, 0), Vec3(1, 1, 1), &cart->transform());
    Box("back", Vec3(-0.5f, 5.5f, 0), Vec3(1, 2, 1), &cart->transform());
    RaycastHit hit;
    ASSERT_TRUE(physics->Raycast(Vec3(0.5f, 10, 0), Vec3(0, -1, 0), 100, hit));
    EXPECT_EQ(hit.collider->gameObject().name, "seat");
    EXPECT_EQ(hit.rigidbody, rb);
    EXPECT_EQ(hit.transform, &cart->transform());
    // The seat's top is at 5 + 0.5 = 5.5, so 4.5 below the start; the back is 2 high around 5.5,
    // so its top is at 6.5 and the distance 3.5.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    ASSERT_TRUE(physics->Raycast(Vec3(-0.5f, 10, 0), Vec3(0, -1, 0), 100, hit));
    EXPECT_EQ(hit.collider->gameObject().name, "back");
    EXPECT_NEAR(hit.distance, 3.5f, 1e-3f);
}

TEST_F(QueryTest, BoundsFollowTheShapeInTheWorld) {
    // No frame runs here, so the scene's poses are pushed into the physics world by hand before
    // the bounds are read.
    physics->SyncTransforms();
    Bounds b = engine.FindPath("wall")->GetComponent<Collider>()->bounds();
    EXPECT_NEAR(b.center().x, 1.5f, 1e-3f);
    EXPECT_NEAR(b.center().y, 1, 1e-3f);
    EXPECT_NEAR(b.size().y, 2, 0.1f);  // Bullet pads boxes by a small margin
}

// A ball dropped onto the floor, with the pair or the layers told to pass through.
struct IgnoreCase {
    const char* name;
    bool ignorePair;
    bool ignoreLayers;
    bool lands;
};

class IgnoreCollisionTest : public PhysicsScene, public ::testing::WithParamInterface<IgnoreCase> {};

// A landed ball has its centre at its radius, 0.5, hence the limit of 0.4. The control ball on
// layer 7 must land in every case, which shows that ignoring one pair, or layers 5 and 6, leaves
// others alone.
TEST_P(IgnoreCollisionTest, IgnoredBallFallsThroughTheFloor) {
    const IgnoreCase& c = GetParam();
    GameObject* floor = Floor();
    GameObject* other = Box("other", Vec3(10, -0.5f, 0), Vec3(4, 1, 4));  // unaffected either way
    GameObject* ball = Ball("ball", Vec3(0, 2, 0));
    GameObject* control = Ball("control", Vec3(10, 2, 0));
    ball->layer = 5;
    floor->layer = 6;
    control->layer = 7;
    other->layer = 6;
    if (c.ignorePair) physics->IgnoreCollision(*ball->GetComponent<Collider>(), *floor->GetComponent<Collider>());
    if (c.ignoreLayers) physics->IgnoreLayerCollision(5, 6);
    Steps(100);
    EXPECT_EQ(ball->transform().position().y > 0.4f, c.lands);
    EXPECT_NEAR(control->transform().position().y, 0.5f, 0.02f);
    // This reports the pair setting alone: it is false in the "Layers" case, although the two do
    // not collide there.
    EXPECT_EQ(physics->GetIgnoreCollision(*ball->GetComponent<Collider>(), *floor->GetComponent<Collider>()), c.ignorePair);
    // Asked with the layers swapped, since the setting holds in both directions.
    EXPECT_EQ(physics->GetIgnoreLayerCollision(6, 5), c.ignoreLayers);
}

INSTANTIATE_TEST_SUITE_P(Cases, IgnoreCollisionTest,
                         ::testing::Values(IgnoreCase{"Nothing", false, false, true}, IgnoreCase{"Pair", true, false, false},
                                           IgnoreCase{"Layers", false, true, false}),
                         [](const ::testing::TestParamInfo<IgnoreCase>& info) { return std::string(info.param.name); });

class FilterTest : public PhysicsScene {};

TEST_F(FilterTest, IgnoringARestingPairEndsTheContactAndUndoingItRestoresIt) {
    std::vector<std::string> seen;
    GameObject* floor = Floor();
    GameObject* ball = Ball("ball", Vec3(0, 0.5f, 0));
    test::Listen(ball, seen);
    Steps(5);
    // Drops the enter and stay lines of the settling steps, so that the next step must log the
    // exit and nothing else.
    seen.clear();
    physics->IgnoreCollision(*ball->GetComponent<Collider>(), *floor->GetComponent<Collider>());
    Steps(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"ball: exit floor"}));
    Steps(10);
    EXPECT_LT(ball->transform().position().y, 0.4f);
    physics->IgnoreCollision(*ball->GetComponent<Collider>(), *floor->GetComponent<Collider>(), false);
    // The ball has sunk about 0.25 by now and is moving down, so it is put back on the surface and
    // stopped before contact is expected again.
    ball->transform().SetPosition(Vec3(0, 0.5f, 0));
    ball->GetComponent<Rigidbody>()->SetVelocity(Vec3(0));
    Steps(20);
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.02f);
}

TEST_F(FilterTest, LayerChangeAtRunTimeIsHonoured) {
    GameObject* floor = Floor();
    GameObject* ball = Ball("ball", Vec3(0, 0.5f, 0));
    physics->IgnoreLayerCollision(0, 9);
    Steps(10);
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.02f);
    // Both objects were on layer 0 until now, so the rule for 0 and 9 did not apply. Writing the
    // field while the ball rests on the floor must be enough to end the support.
    floor->layer = 9;
    Steps(20);
    EXPECT_LT(ball->transform().position().y, 0.3f);
}

} // namespace
