/*
 * Runs light components through whole engine frames and reads what they leave in the shared
 * RenderSettings service. A directional light hands over its colour, intensity and facing, a point
 * light its place, range, scaled colour and the number of the frame it lit. Those values are read
 * after a frame has run, while a lamp's glow object follows the enabled switch at once.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "tests/support/TestEngine.h"

using namespace rc;

namespace {

struct LightRig {
    Log log;
    // Declared after the log its configuration captures into, so the log is built first and
    // destroyed last.
    Engine e{test::CapturingConfig(log)};
    LightRig() {
        RegisterRenderTypes(e.types());
        InstallRenderSettings(e);
    }
    RenderSettings& settings() { return *e.Service<RenderSettings>(); }
};

} // namespace

// The scenes' sun faces down the course from behind the start, as the engine's default did.
TEST(Light, ASunHandsItsColourStrengthAndFacingToTheScene) {
    LightRig r;
    GameObject* sun = r.e.CreateObject("Sun");
    sun->transform().SetEulerAngles(Vec3(63.4f, -36.8f, 0));
    auto* light = sun->AddComponent<Light>();
    light->color = Color(0.5f, 0.5f, 0.5f, 1);
    light->intensity = 0.8f;
    test::Frames(r.e, 1);
    EXPECT_EQ(r.settings().sunColor, Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_FLOAT_EQ(r.settings().sunIntensity, 0.8f);
    // The dot product of two unit vectors is the cosine of the angle between them: above 0.9999
    // they lie within about 0.8 degrees.
    EXPECT_GT(glm::dot(r.settings().sunDirection, glm::normalize(Vec3(-0.3f, -1, 0.4f))), 0.9999f);
    r.e.time().timeScale = 0;
    light->color = Color(1, 1, 1, 1);
    test::Frames(r.e, 1);
    EXPECT_EQ(r.settings().sunColor, Color(1, 1, 1, 1)) << "a paused frame still hands it over";
}

TEST(Light, ALampShowsItsGlowOnlyWhileEnabled) {
    LightRig r;
    GameObject* lamp = r.e.CreateObject("Lamp");
    GameObject* glow = r.e.CreateObject("Glow", &lamp->transform());
    auto* light = lamp->AddComponent<Light>();
    light->type = LightType::Point;
    light->glow = glow;
    light->SetEnabled(false);
    test::Frames(r.e, 1);
    EXPECT_FALSE(glow->activeSelf());
    // Taken before the lamp turns red, so a lamp writing into the sun's colour would show up
    // below.
    const Color sun = r.settings().sunColor;
    light->SetEnabled(true);
    // No frame runs in between: enabling the light must itself switch the glow on.
    EXPECT_TRUE(glow->activeSelf());
    light->color = Color(1, 0, 0, 1);
    test::Frames(r.e, 1);
    EXPECT_EQ(r.settings().sunColor, sun) << "a lamp is not the sun";
    light->SetEnabled(false);
    EXPECT_FALSE(glow->activeSelf());
}

// A lamp hands its light to the frame it is enabled in, and only to that one: switched off, the
// next frame has none. Of two lamps the stronger lights the scene.
TEST(Light, ALampLightsOnlyTheFramesItIsEnabledIn) {
    LightRig r;
    auto lamp = [&](const char* name, Vec3 at, float intensity, float range) {
        GameObject* go = r.e.CreateObject(name);
        go->transform().SetPosition(at);
        auto* light = go->AddComponent<Light>();
        light->type = LightType::Point;
        light->color = Color(1, 0.5f, 0.25f, 1);
        light->intensity = intensity;
        light->range = range;
        return light;
    };
    Light* weak = lamp("Weak", Vec3(5, 0, 0), 1, 4);
    Light* strong = lamp("Strong", Vec3(0, 2, 3), 2, 9);
    test::Frames(r.e, 1);
    // Held by reference, so the checks after later frames see the current values.
    const RenderSettings::Lamp& lit = r.settings().lamp;
    EXPECT_EQ(lit.frame, r.e.time().frameCount);
    EXPECT_EQ(lit.position, Vec3(0, 2, 3));
    // The colour arrives multiplied by the intensity: (1, 0.5, 0.25) times 2.
    EXPECT_EQ(lit.color, Vec3(2, 1, 0.5f));
    EXPECT_FLOAT_EQ(lit.range, 9);
    strong->SetEnabled(false);
    test::Frames(r.e, 1);
    EXPECT_EQ(lit.position, Vec3(5, 0, 0)) << "the other lamp lights on";
    weak->SetEnabled(false);
    test::Frames(r.e, 1);
    // A lamp counts as lit only when its frame number matches the current one, so values left from
    // an earlier frame do no harm.
    EXPECT_NE(lit.frame, r.e.time().frameCount) << "no lamp is on";
}
