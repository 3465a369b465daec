/*
 * Gives the camera tests a running engine with input, a target named "ball" and a main camera
 * driven by a CameraBrain, plus helpers that add rigs following that target. The engine holds the
 * objects; the fixture keeps plain pointers to them. Tests set up rigs, run frames and then read
 * the camera through cameraPosition.
 */
#pragma once
#include <gtest/gtest.h>

#include "engine/camera/Cameras.h"
#include "engine/input/Input.h"
#include "tests/support/TestEngine.h"

namespace rc::test {

inline void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// An engine with input and cameras, a target to follow and a main camera with a brain.
class CameraFixture : public ::testing::Test {
protected:
    CameraFixture() : engine(CapturingConfig(log)) {
        RegisterCameraTypes(engine.types());
        InstallInput(engine);
        InstallCamera(engine);
        // Must follow InstallInput, which provides the service.
        input = engine.Service<Input>();
        target = engine.CreateObject("ball");
        GameObject* cam = engine.CreateObject("Main Camera");
        cam->tag = "MainCamera";
        camera = cam->AddComponent<Camera>();
        brain = cam->AddComponent<CameraBrain>();
    }

    struct Follow {
        FollowCamera* rig;
        OrbitalFollow* orbit;
    };
    // Zero damping by default puts the rig exactly at its offset, so tests can compare positions
    // after a single frame.
    Follow AddFollowCamera(const char* name, int priority, float damping = 0) {
        GameObject* go = engine.CreateObject(name);
        OrbitalFollow* orbit = go->AddComponent<OrbitalFollow>();
        orbit->damping = damping;
        FollowCamera* rig = go->AddComponent<FollowCamera>();
        rig->priority = priority;
        rig->follow = &target->transform();
        return {rig, orbit};
    }
    FreeLookCamera* AddFreeLook(const char* name, int priority) {
        FreeLookCamera* rig = engine.CreateObject(name)->AddComponent<FreeLookCamera>();
        rig->priority = priority;
        rig->follow = &target->transform();
        return rig;
    }
    Vec3 cameraPosition() const { return camera->transform().position(); }

    // Declared before the engine, whose configuration is built from it: members are constructed in
    // this order and destroyed in reverse, so the log outlives the engine.
    Log log;
    Engine engine;
    Input* input = nullptr;
    GameObject* target = nullptr;
    Camera* camera = nullptr;
    CameraBrain* brain = nullptr;
};

} // namespace rc::test
