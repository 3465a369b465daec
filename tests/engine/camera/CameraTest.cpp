/*
 * Checks the camera's lens mathematics, the view matrix, the projection and the rays through
 * screen pixels, and which camera counts as the main one. The lens tests share a camera that is
 * moved and turned off the axes, so that a swapped axis or a missing translation shows up. The ray
 * tests go from pixel to ray and back through the two matrices, which makes each side check the
 * other.
 */
#include <cmath>
#include <string>

#include "tests/engine/camera/CameraFixture.h"

using namespace rc;
using test::ExpectNear;

namespace {

struct PixelCase {
    const char* name;
    Vec2 pixel;
};

// A camera somewhere, turned and tilted, on a 1080x1920 portrait screen.
class CameraLens : public test::CameraFixture {
protected:
    CameraLens() {
        camera->transform().SetPosition({1, 2, 3});
        camera->transform().SetEulerAngles({10, 30, 0});
        camera->fieldOfView = 60;
    }
    const Vec2 screen{1080, 1920};
};

// The base is already a GoogleTest fixture, so the parameter comes in through WithParamInterface
// and not TestWithParam.
class ScreenRays : public CameraLens, public ::testing::WithParamInterface<PixelCase> {};

} // namespace

TEST_F(CameraLens, CentrePixelLooksAlongForward) {
    Ray ray = camera->ScreenPointToRay(screen * 0.5f, screen);
    ExpectNear(ray.direction, camera->transform().forward());
    // Rays start on the near plane, not at the camera itself; through the centre that is nearClip
    // along forward.
    ExpectNear(ray.origin, Vec3(1, 2, 3) + camera->transform().forward() * camera->nearClip);
}

TEST_F(CameraLens, ViewPutsTheCameraAtTheOriginLookingDownPlusZ) {
    Mat4 v = camera->view();
    // The camera's own position must map to zero, which fails if the view rotates without first
    // undoing the translation.
    ExpectNear(Vec3(v * Vec4(1, 2, 3, 1)), {0, 0, 0});
    ExpectNear(Vec3(v * Vec4(Vec3(1, 2, 3) + camera->transform().forward() * 5.f, 1)), {0, 0, 5});
    ExpectNear(Vec3(v * Vec4(Vec3(1, 2, 3) + camera->transform().up(), 1)), {0, 1, 0});
    ExpectNear(Vec3(v * Vec4(Vec3(1, 2, 3) + camera->transform().right(), 1)), {1, 0, 0});
}

TEST_P(ScreenRays, PointsOnTheRayProjectBackOntoThePixel) {
    Vec2 pixel = GetParam().pixel;
    Ray ray = camera->ScreenPointToRay(pixel, screen);
    EXPECT_NEAR(glm::length(ray.direction), 1.f, 1e-5f);
    Mat4 clip = camera->projection(screen.x / screen.y) * camera->view();
    for (float d : {0.f, 1.f, 50.f}) {
        Vec4 c = clip * Vec4(ray.GetPoint(d), 1);
        // The divide by w gives coordinates from -1 to 1, and the next line turns them into
        // pixels: x = 0 becomes (0 + 1) * 0.5 * 1080 = 540.
        Vec2 ndc = Vec2(c) / c.w;
        Vec2 back = (ndc + 1.f) * 0.5f * screen;
        EXPECT_NEAR(back.x, pixel.x, 0.05f) << "distance " << d;
        EXPECT_NEAR(back.y, pixel.y, 0.05f) << "distance " << d;
        if (d == 0) {
            EXPECT_NEAR(c.z / c.w, -1.f, 1e-4f) << "the ray starts on the near plane";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Camera, ScreenRays,
                         ::testing::Values(PixelCase{"Centre", {540, 960}}, PixelCase{"BottomLeft", {0, 0}},
                                           PixelCase{"TopRight", {1080, 1920}}, PixelCase{"UpperThumb", {200, 1500}},
                                           PixelCase{"LowerRight", {1000, 100}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraLens, PixelsUpAndRightTurnTheRayUpAndRight) {
    // Bottom-left origin, y up: a pixel above the centre looks above forward.
    Ray up = camera->ScreenPointToRay({540, 1900}, screen);
    // This pixel is 530 right of the centre and the other 940 above it, so the sideways limit is
    // the lower one.
    Ray right = camera->ScreenPointToRay({1070, 960}, screen);
    EXPECT_GT(glm::dot(up.direction, camera->transform().up()), 0.4f);
    EXPECT_GT(glm::dot(right.direction, camera->transform().right()), 0.2f);
}

TEST_F(CameraLens, DegenerateLensAndScreenStayFinite) {
    camera->fieldOfView = 0;
    camera->nearClip = 0;
    camera->farClip = -1;
    // A zero aspect ratio on top of a zero field of view and a far plane behind the near one: each
    // could lead to a division by zero.
    Mat4 p = camera->projection(0);
    Ray r = camera->ScreenPointToRay({0, 0}, {0, 0});
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_TRUE(std::isfinite(p[i][j]));
    EXPECT_TRUE(std::isfinite(r.direction.x) && std::isfinite(r.direction.y) && std::isfinite(r.direction.z));
}

TEST_F(CameraLens, MainIsTheActiveCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::main(engine), camera);
    // Two tagged cameras and an untagged one: the tag decides first, then the order of making, and
    // inactive objects are passed over. With both tagged cameras off the answer is null, although
    // the untagged one is still active.
    GameObject* other = engine.CreateObject("Other");
    other->tag = "MainCamera";
    Camera* second = other->AddComponent<Camera>();
    engine.CreateObject("Untagged")->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(engine), camera) << "the first made wins";
    camera->gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(engine), second);
    other->SetActive(false);
    EXPECT_EQ(Camera::main(engine), nullptr);
}
