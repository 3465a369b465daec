#pragma once
#include <memory>
#include <string>

#include "engine/core/MathTypes.h"
#include "engine/render/Material.h"

namespace rc {

// The scene-wide look: skybox, ambient light and the sun. A service of the engine; a scene
// load resets it from the scene's "settings" ({"skybox": path, "ambient": [r,g,b]}).
class RenderSettings {
public:
    // The skybox is the scene's own copy, so property changes ("_Exposure") stay in the scene.
    void SetSkybox(const Material* material) { skybox_ = material ? std::make_unique<Material>(*material) : nullptr; }
    Material* skybox() const { return skybox_.get(); }

    Color ambientLight{0.4f, 0.4f, 0.45f, 1};
    Color sunColor{1, 0.97f, 0.9f, 1};
    float sunIntensity = 1;
    Vec3 sunDirection = glm::normalize(Vec3(-0.3f, -1.f, 0.4f));

private:
    std::unique_ptr<Material> skybox_;
};

} // namespace rc

namespace rc {
class Engine;
// Adds RenderSettings as a service, the material, mesh and sprite loaders, and the reset at every scene load.
void InstallRenderSettings(Engine& engine);
} // namespace rc
