/*
 * Checks the rotation convention and the parenting rules of transforms. Euler angles in degrees
 * are turned into quaternions and back, and objects are attached to a moved, turned and scaled
 * parent with or without keeping their world pose.
 */
#include <gtest/gtest.h>

#include "tests/support/TestEngine.h"

using namespace rc;

namespace {
void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
} // namespace

struct EulerCase {
    const char* name;
    Vec3 euler;
    Vec3 forward;
};

class EulerDegrees : public ::testing::TestWithParam<EulerCase> {};

TEST_P(EulerDegrees, RoundTripAndForward) {
    Quat q = QuatFromEulerDegrees(GetParam().euler);
    ExpectNear(q * Vec3(0, 0, 1), GetParam().forward);
    Quat back = QuatFromEulerDegrees(EulerDegreesFromQuat(q));
    // Compares rotations, not angles, since different Euler triples can mean the same turn. The
    // absolute value is needed because q and -q are the same rotation.
    EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.f, 1e-5f);
}

// Positive yaw turns +z towards +x and positive pitch tips it down. Mixed gives x = cos 30 * sin
// 45 = 0.61237 and y = -sin 30 = -0.5; its roll of 60 leaves forward unchanged.
INSTANTIATE_TEST_SUITE_P(Core, EulerDegrees,
                         ::testing::Values(EulerCase{"Identity", {0, 0, 0}, {0, 0, 1}},
                                           EulerCase{"YawRight", {0, 90, 0}, {1, 0, 0}},
                                           EulerCase{"YawBack", {0, 180, 0}, {0, 0, -1}},
                                           EulerCase{"PitchDown", {90, 0, 0}, {0, -1, 0}},
                                           EulerCase{"RollKeepsForward", {0, 0, 45}, {0, 0, 1}},
                                           EulerCase{"Mixed", {30, 45, 60}, {0.61237f, -0.5f, 0.61237f}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Transform, ParentingKeepsOrAdoptsThePose) {
    Log log;
    Engine engine(test::CapturingConfig(log));
    GameObject* parent = engine.CreateObject("parent");
    parent->transform().SetPosition({10, 0, 0});
    parent->transform().SetEulerAngles({0, 90, 0});
    parent->transform().SetLocalScale({2, 2, 2});

    GameObject* kept = engine.CreateObject("kept");
    kept->transform().SetPosition({0, 5, 0});
    // Keeping the world position means the local one must change: the offset (-10, 5, 0), turned
    // back by 90 degrees and halved, is (0, 2.5, -5).
    kept->transform().SetParent(&parent->transform(), true);
    ExpectNear(kept->transform().position(), {0, 5, 0});

    GameObject* local = engine.CreateObject("local");
    local->transform().SetLocalPosition({0, 0, 1});
    local->transform().SetParent(&parent->transform(), false);
    ExpectNear(local->transform().position(), {12, 0, 0});  // +z local turned to +x, scaled by 2

    EXPECT_EQ(parent->transform().Find("local"), &local->transform());
    EXPECT_EQ(engine.FindPath("parent/kept"), kept);
    EXPECT_EQ(engine.FindPath("parent/nope"), nullptr);
    // A cycle is refused.
    parent->transform().SetParent(&kept->transform());
    // The object kept is already a child of parent, so accepting the call would have closed a
    // loop; parent stays a root.
    EXPECT_EQ(parent->transform().parent(), nullptr);
}
