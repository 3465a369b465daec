#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/MathTypes.h"
#include "engine/render/Material.h"

namespace rc {

// The scene-wide look: skybox, ambient light, the sun and its shadows, fog. A service of the
// engine; a scene load resets it from the scene's "settings" ({"skybox": path, "ambient":
// [r,g,b], "fogStart": m, "fogEnd": m, "shadowDistance": m}).
class RenderSettings {
public:
    // The skybox is the scene's own copy, so property changes ("_Exposure") stay in the scene.
    void SetSkybox(const Material* material) { skybox_ = material ? std::make_unique<Material>(*material) : nullptr; }
    Material* skybox() const { return skybox_.get(); }

    Color ambientLight{0.4f, 0.4f, 0.45f, 1};
    Color sunColor{1, 0.97f, 0.9f, 1};
    float sunIntensity = 1;
    Vec3 sunDirection = glm::normalize(Vec3(-0.3f, -1.f, 0.4f));  // the way the light travels

    // Shadows of the sun: a depth map of this many texels a side (0: no shadows), over the
    // first shadowDistance metres of the camera's view, where the play happens.
    int shadowMapSize = 1024;           // = 1024  texels; 0 turns shadows off
    float shadowDistance = 40;          // = 40    metres from the camera; scene setting "shadowDistance"
    // Four filtered looks into the map a pixel instead of one (edges soft over three texels,
    // not two): a software rasteriser spends about 3 ms more on a 540x960 frame with four.
    bool softShadows = false;           // = false
    // Distance fog towards the sky's horizon colour (times its exposure): none before fogStart,
    // all fog at fogEnd and beyond. Scene settings "fogStart" and "fogEnd".
    float fogStart = 45;                // = 45    metres
    float fogEnd = 180;                 // = 180   metres
    // The sky's discs: 0 shows the sun in the sky towards -sunDirection, 1 the moon towards
    // moonDirection; in between both fade.
    float night = 0;                    // = 0     0 day .. 1 night
    Vec3 moonDirection = glm::normalize(Vec3(-0.35f, 0.45f, 1.f));  // towards the moon

    // A lamp's light: an enabled point light publishes it every frame (the strongest when
    // there are several). It fades to nothing at its range and lights what faces it.
    struct Lamp {
        Vec3 position{0};
        Vec3 color{0};       // the light's colour times its intensity
        float range = 0;     // metres
        int64_t frame = -1;  // the frame it was published for: on any other, there is no lamp
    };
    Lamp lamp;

private:
    std::unique_ptr<Material> skybox_;
};

} // namespace rc

namespace rc {
class Engine;
// Adds RenderSettings as a service, the material, mesh and sprite loaders, and the reset at every scene load.
void InstallRenderSettings(Engine& engine);
} // namespace rc
