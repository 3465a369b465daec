/*
 * Checks the FreeLookCamera, which places itself on a curve through a bottom, a middle and a top
 * orbit around its target. yAxisValue, from 0 to 1, picks the place on the curve, and xAxisValue
 * turns it about the target. The first tests run frames and measure the main camera relative to
 * the target, or sample OrbitAt directly. The content tests build the same component from JSON and
 * check its fields and its error messages.
 */
#include <cmath>
#include <string>

#include "engine/core/ContentBuilder.h"
#include "tests/engine/camera/CameraFixture.h"

using namespace rc;
using test::ExpectNear;

namespace {

// The height and radius expected from the default orbits, including values outside 0 to 1, which
// must act as the nearest end.
struct OrbitCase {
    const char* name;
    float yAxis;
    float height;  // above the target
    float radius;  // horizontal distance
};

class FreeLooking : public test::CameraFixture {
protected:
    // The target is off the origin, so an orbit that forgot to add its position would fail.
    FreeLooking() {
        target->transform().SetPosition({3, 10, -4});
        rig = AddFreeLook("freelook", 10);
    }
    float height() const { return cameraPosition().y - 10; }
    // Horizontal distance only; height is measured apart, since each orbit sets the two
    // independently.
    float radius() const {
        Vec3 d = cameraPosition() - Vec3(3, 10, -4);
        return std::sqrt(d.x * d.x + d.z * d.z);
    }
    FreeLookCamera* rig = nullptr;
};

class FreeLookOrbits : public FreeLooking, public ::testing::WithParamInterface<OrbitCase> {};

} // namespace

TEST_P(FreeLookOrbits, YAxisPicksThePlaceOnTheOrbits) {
    rig->yAxisValue = GetParam().yAxis;
    test::Frames(engine, 1);
    EXPECT_NEAR(height(), GetParam().height, 1e-4f);
    EXPECT_NEAR(radius(), GetParam().radius, 1e-4f);
    // Behind the target at heading 0, aimed at it.
    EXPECT_NEAR(cameraPosition().x, 3.f, 1e-4f);
    EXPECT_LT(cameraPosition().z, -4.f);
    ExpectNear(camera->transform().forward(), glm::normalize(Vec3(3, 10, -4) - cameraPosition()));
}

INSTANTIATE_TEST_SUITE_P(Camera, FreeLookOrbits,
                         ::testing::Values(OrbitCase{"Bottom", 0, 0.4f, 1.3f}, OrbitCase{"Middle", 0.5f, 2.5f, 3},
                                           OrbitCase{"Top", 1, 4.5f, 1.75f}, OrbitCase{"AboveTopIsTop", 7, 4.5f, 1.75f},
                                           OrbitCase{"BelowBottomIsBottom", -1, 0.4f, 1.3f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FreeLooking, BetweenOrbitsTheCurveClimbsSteadily) {
    // Starts below the bottom orbit's height of 0.4, so the first comparison passes.
    float last = -1;
    for (int i = 0; i <= 20; ++i) {
        float y = i / 20.f;
        FreeLookCamera::Orbit o = rig->OrbitAt(y);
        EXPECT_GT(o.height, last) << "y " << y;
        last = o.height;
    }
    FreeLookCamera::Orbit quarter = rig->OrbitAt(0.25f);
    EXPECT_GT(quarter.height, 0.4f);
    EXPECT_LT(quarter.height, 2.5f);
    // Smooth at the middle orbit: the same slope from both sides.
    float e = 1e-3f;
    // Straight lines between the orbits would give slopes of 4.2 below, (2.5 - 0.4) / 0.5, and 4.0
    // above, (4.5 - 2.5) / 0.5. That gap of 0.2 exceeds the tolerance, so a curve with a kink at
    // the middle fails.
    float below = (rig->OrbitAt(0.5f).height - rig->OrbitAt(0.5f - e).height) / e;
    float above = (rig->OrbitAt(0.5f + e).height - rig->OrbitAt(0.5f).height) / e;
    EXPECT_NEAR(below, above, 0.05f);
}

TEST_F(FreeLooking, ValueWrittenInLateUpdateIsReadBackClamped) {
    rig->yAxisValue = 1.5f;
    test::Frames(engine, 1);
    // The clamped value is written back to the field, so code that adds to it later starts from 1
    // and not from 1.5.
    EXPECT_EQ(rig->yAxisValue, 1.f);
    // NaN compares false with everything and can slip through a plain clamp; here it must fall
    // back to the middle orbit.
    rig->yAxisValue = std::nanf("");
    test::Frames(engine, 1);
    EXPECT_EQ(rig->yAxisValue, 0.5f);
}

TEST_F(FreeLooking, XAxisTurnsAroundTheTargetAndAxesFeedBoth) {
    // At heading 90 the camera stands on the target's -x side, at the same z.
    rig->xAxisValue = 90;
    test::Frames(engine, 1);
    EXPECT_NEAR(cameraPosition().x, 0.f, 1e-4f);  // 3 - radius 3 of the middle orbit
    EXPECT_NEAR(cameraPosition().z, -4.f, 1e-4f);

    rig->xAxisInput = "Mouse X";
    rig->yAxisInput = "Mouse Y";
    input->SetAxisOverride("Mouse X", 1);
    // The overrides stay in force over the six frames below, so each frame adds the same step.
    input->SetAxisOverride("Mouse Y", -0.5f);
    test::Frames(engine, 6);
    EXPECT_NEAR(rig->xAxisValue, 120.f, 1e-3f);      // 300 degrees a second for 0.1 s
    EXPECT_NEAR(rig->yAxisValue, 0.5f - 0.1f, 1e-4f);  // 2 a second at -0.5 for 0.1 s
}

TEST(FreeLookContent, OrbitsAndFieldsComeFromContent) {
    Log log;
    Engine engine(test::CapturingConfig(log));
    // The types must be registered before the builder runs, because the JSON refers to components
    // by name.
    RegisterCameraTypes(engine.types());
    InstallCamera(engine);
    ContentBuilder builder(engine, "cam.json");
    // The topRig object sets both members while bottomRig sets just the radius, bindingMode is
    // given as a number, and follow names the template's own root object.
    Json doc = Json::parse(R"({"name": "Rig", "components": [{"type": "FreeLookCamera", "fields": {
        "priority": 12, "topRig": {"height": 6, "radius": 2}, "bottomRig": {"radius": 0.5},
        "yAxisValue": 0.25, "xAxisInput": "Mouse X", "follow": "Rig"}},
        {"type": "OrbitalFollow", "fields": {"followOffset": [0, 3, -4], "bindingMode": 1}}]})");
    GameObject* root = builder.BuildTemplate(doc, nullptr);
    ASSERT_NE(root, nullptr) << (log.Captured().empty() ? "" : log.Captured()[0].text);
    auto* rig = root->GetComponent<FreeLookCamera>();
    ASSERT_NE(rig, nullptr);
    EXPECT_EQ(rig->priority, 12);
    EXPECT_EQ(rig->topRig.height, 6.f);
    EXPECT_EQ(rig->topRig.radius, 2.f);
    EXPECT_EQ(rig->bottomRig.height, 0.4f) << "a member left out keeps its default";
    EXPECT_EQ(rig->bottomRig.radius, 0.5f);
    EXPECT_EQ(rig->yAxisValue, 0.25f);
    EXPECT_EQ(rig->xAxisInput, "Mouse X");
    // The name "Rig" was resolved to the transform of the object being built, not to something
    // already in the scene.
    EXPECT_EQ(rig->follow.get(), &root->transform());
    auto* orbit = root->GetComponent<OrbitalFollow>();
    EXPECT_EQ(orbit->followOffset, Vec3(0, 3, -4));
    EXPECT_EQ(orbit->bindingMode, OrbitBinding::TargetHeading);
    for (const char* type : {"Camera", "FollowCamera", "OrbitalFollow", "FreeLookCamera", "CameraBrain"})
        EXPECT_NE(engine.types().Find(type), nullptr) << type;
}

TEST(FreeLookContent, BadOrbitIsAContentError) {
    Log log;
    Engine engine(test::CapturingConfig(log));
    RegisterCameraTypes(engine.types());
    InstallCamera(engine);
    // Each pair is a document and the full message it must cause: a wrong type for the orbit, a
    // misspelt member and a wrong type for a member. The path in the message leads to the exact
    // value at fault.
    const char* cases[][2] = {
        {R"({"components": [{"type": "FreeLookCamera", "fields": {"topRig": [4, 2]}}]})",
         "cam.json: /components/0/fields/topRig: expected an object with height and radius"},
        {R"({"components": [{"type": "FreeLookCamera", "fields": {"topRig": {"hieght": 4}}}]})",
         "cam.json: /components/0/fields/topRig/hieght: unknown orbit field (height, radius)"},
        {R"({"components": [{"type": "FreeLookCamera", "fields": {"middleRig": {"radius": "far"}}}]})",
         "cam.json: /components/0/fields/middleRig/radius: expected a number"},
    };
    for (const auto& c : cases) {
        // Each round expects exactly one line, so lines from the round before must go first.
        log.ClearCaptured();
        ContentBuilder builder(engine, "cam.json");
        EXPECT_EQ(builder.BuildTemplate(Json::parse(c[0]), nullptr), nullptr);
        ASSERT_EQ(log.Captured().size(), 1u);
        EXPECT_EQ(log.Captured()[0].text, c[1]);
    }
}
