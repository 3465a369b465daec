#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "engine/camera/Camera.h"
#include "engine/render/NullRenderer.h"
#include "tests/support/TestEngine.h"

namespace rc::test {

// An engine that counts what it would draw, through a main camera at the origin looking along +z.
class NullRendererFixture : public ::testing::Test {
protected:
    NullRendererFixture() : engine(CapturingConfig(log)) {
        renderer = &engine.AddService(std::make_unique<NullRenderer>());
        camera = AddMainCamera(engine);
    }
    // Runs one frame and gives what it drew.
    const RenderStats& Frame() {
        Frames(engine, 1);
        return renderer->lastFrame();
    }

    Log log;
    Engine engine;
    NullRenderer* renderer = nullptr;
    Camera* camera = nullptr;
};

} // namespace rc::test
