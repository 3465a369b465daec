/*
 * Tests that set off a prop's MeshExplosion and follow the pieces it spawns. A prop is a 1 x 1 x 1
 * box from PhysicsScene with the component added; the "Explode" message or a direct Explode()
 * fills spawned() at once, before any frame runs. Each piece is then watched through its
 * reference, which tests false once the piece is destroyed, while Steps moves time on by 0.02 s
 * per call.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/physics/PhysicsScene.h"

using namespace rc;
using rc::test::PhysicsScene;

namespace {

class MeshExplosionTest : public PhysicsScene {
protected:
    GameObject* Prop(const std::string& name, Vec3 position) {
        GameObject* prop = Box(name, position, Vec3(1, 1, 1));
        prop->AddComponent<MeshExplosion>();
        return prop;
    }
    int LivePieces(const MeshExplosion& m) {
        int n = 0;
        for (const auto& p : m.spawned()) n += p ? 1 : 0;
        return n;
    }
};

TEST_F(MeshExplosionTest, PiecesFlyOutwardAndAreGoneAfterTheirLifetime) {
    Floor();
    GameObject* prop = Prop("glass", Vec3(0, 0.5f, 0));
    auto* explosion = prop->GetComponent<MeshExplosion>();
    prop->SendMessage("Explode");
    ASSERT_EQ(explosion->spawned().size(), 8u);
    for (const auto& piece : explosion->spawned()) {
        ASSERT_TRUE(piece);
        EXPECT_EQ(piece->transform().parent(), nullptr);
        auto* rb = piece->GetComponent<Rigidbody>();
        ASSERT_TRUE(rb);
        // Read before the first step, so gravity has not yet changed the launch speed.
        EXPECT_NEAR(rb->speed(), 5, 1e-4f);
        EXPECT_GE(rb->velocity().y, 0);
        EXPECT_NEAR(piece->transform().localScale().x, 0.25f, 1e-6f);
        EXPECT_TRUE(piece->GetComponent<BoxCollider>());
    }
    // Also read before any step: the collider must go off during the message itself.
    EXPECT_FALSE(prop->GetComponent<Collider>()->enabled());
    Steps(1);
    EXPECT_FALSE(prop->activeSelf());  // hidden within the frame
    EXPECT_EQ(LivePieces(*explosion), 8);
    Steps(148);  // 2.98 s
    EXPECT_EQ(LivePieces(*explosion), 8);
    // 149 steps so far are 2.98 s, and these two make 3.02 s, so the checks sit on both sides of a
    // 3 s lifetime without depending on rounding at step 150.
    Steps(2);
    EXPECT_EQ(LivePieces(*explosion), 0);
    EXPECT_EQ(physics->objectsInWorld(), 1);  // only the floor is left
}

TEST_F(MeshExplosionTest, PiecesGoEvenWhenThePropIsDestroyedInTheSameFrame) {
    GameObject* prop = Prop("wood", Vec3(0, 5, 0));
    auto* explosion = prop->GetComponent<MeshExplosion>();
    explosion->pieces = 3;
    explosion->lifetime = 1;
    prop->SendMessage("Explode", true);
    // Copied before the Destroy, because the component and its list go away with the prop.
    std::vector<Ref<GameObject>> pieces = explosion->spawned();
    engine.Destroy(prop);
    Steps(1);
    int live = 0;
    for (const auto& p : pieces) live += p ? 1 : 0;
    EXPECT_EQ(live, 3);
    // 51 steps in all, 1.02 s, just past the lifetime of 1.
    Steps(50);
    for (const auto& p : pieces) EXPECT_FALSE(p);
    EXPECT_EQ(physics->objectsInWorld(), 0);
}

TEST_F(MeshExplosionTest, ExplodesOnceAndTheMessageStillReachesChildren) {
    GameObject* prop = Prop("fruit", Vec3(0, 5, 0));
    GameObject* part = Prop("core", Vec3(0, 6, 0));
    part->transform().SetParent(&prop->transform(), true);
    prop->SendMessage("Explode", true);
    prop->SendMessage("Explode", true);  // a second hit in the same frame
    EXPECT_EQ(prop->GetComponent<MeshExplosion>()->spawned().size(), 8u);
    EXPECT_EQ(part->GetComponent<MeshExplosion>()->spawned().size(), 8u);
    Steps(1);
    EXPECT_FALSE(prop->activeInHierarchy());
    EXPECT_FALSE(part->activeInHierarchy());
}

TEST_F(MeshExplosionTest, SameSeedScattersTheSameWay) {
    auto scatter = [](uint64_t seed) {
        Log l;
        EngineConfig config = test::CapturingConfig(l);
        config.seed = seed;
        Engine e(config);
        RegisterPhysicsTypes(e.types());
        InstallPhysics(e);
        GameObject* prop = e.CreateObject("p");
        auto* m = prop->AddComponent<MeshExplosion>();
        m->Explode();
        std::vector<Vec3> v;
        for (const auto& p : m->spawned()) v.push_back(p->GetComponent<Rigidbody>()->velocity());
        return v;
    };
    // Each call builds its own engine, so the seed is the one input that differs. The velocities
    // are compared exactly.
    EXPECT_EQ(scatter(7), scatter(7));
    EXPECT_NE(scatter(7), scatter(8));
}

} // namespace
