// What a camera sees, as planes: spheres wholly outside any of them are left out, and a
// sphere that reaches into the view from outside is kept.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/ViewFrustum.h"

namespace rc {
namespace {

struct SphereCase {
    const char* name;
    Vec3 center;
    float radius;
    bool touches;
};

std::ostream& operator<<(std::ostream& os, const SphereCase& c) { return os << c.name; }

// A camera at the origin looking along +z (our frame is left-handed), 90 degrees high, square,
// seeing from 1 to 100: at depth d the view spans -d..d across and up.
const SphereCase kCases[] = {
    {"AheadInTheMiddle", {0, 0, 10}, 0.5f, true},
    {"Behind", {0, 0, -10}, 0.5f, false},
    {"BehindButReachingPastTheNearPlane", {0, 0, -1}, 2.5f, true},
    {"LeftOfTheView", {-20, 0, 10}, 1, false},
    {"RightOfTheView", {20, 0, 10}, 1, false},
    {"AboveTheView", {0, 20, 10}, 1, false},
    {"BelowTheView", {0, -20, 10}, 1, false},
    {"CentreOutsideButReachingIn", {11, 0, 10}, 1.5f, true},
    {"JustClearOfTheSide", {12, 0, 10}, 1.2f, false},
    {"BeyondTheFarPlane", {0, 0, 105}, 2, false},
    {"StraddlingTheFarPlane", {0, 0, 101}, 2, true},
    {"ACourseAroundTheCamera", {0, 0, 0}, 500, true},
};

class ViewFrustumSphere : public ::testing::TestWithParam<SphereCase> {};

TEST_P(ViewFrustumSphere, TouchesOnlyWhatReachesIntoTheView) {
    const SphereCase& c = GetParam();
    const Mat4 projection = glm::perspectiveLH_NO(glm::radians(90.f), 1.f, 1.f, 100.f);
    const Mat4 view = glm::lookAtLH(Vec3(0), Vec3(0, 0, 1), Vec3(0, 1, 0));
    const ViewFrustum frustum = ViewFrustum::FromViewProjection(projection * view);
    EXPECT_EQ(frustum.Touches(c.center, c.radius), c.touches);
}

INSTANTIATE_TEST_SUITE_P(Spheres, ViewFrustumSphere, ::testing::ValuesIn(kCases), [](const auto& info) { return std::string(info.param.name); });

// A turned and moved camera: the planes follow it into the world.
TEST(ViewFrustum, FollowsTheCamera) {
    const Mat4 projection = glm::perspectiveLH_NO(glm::radians(60.f), 0.5625f, 0.3f, 1000.f);
    const Mat4 view = glm::lookAtLH(Vec3(50, 5, 0), Vec3(50, 5, -10), Vec3(0, 1, 0));  // looking along -z
    const ViewFrustum frustum = ViewFrustum::FromViewProjection(projection * view);
    EXPECT_TRUE(frustum.Touches({50, 5, -20}, 1));
    EXPECT_FALSE(frustum.Touches({50, 5, 20}, 1));
    EXPECT_FALSE(frustum.Touches({0, 5, -20}, 1));
}

} // namespace
} // namespace rc
