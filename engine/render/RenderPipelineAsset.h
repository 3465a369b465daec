#pragma once
#include <memory>
#include <string>

namespace rc {

class Resources;

// A rendering configuration: how much the renderer may spend on a device. Resource files:
// {"kind": "renderPipeline", "shadows": true, "shadowMapSize": 2048, "shadowDistance": 60,
//  "msaaSamples": 4, "renderScale": 1}; every field optional, each checked where it is read.
struct RenderPipelineAsset {
    static constexpr const char* kKind = "renderPipeline";
    std::string name;            // the file's stem
    bool shadows = true;         // = true   sun shadows are drawn
    int shadowMapSize = 2048;    // = 2048   texels a side, 256 to 8192
    float shadowDistance = 60;   // = 60     world units from the camera that cast shadows
    int msaaSamples = 4;         // = 4      0, 2, 4 or 8
    float renderScale = 1;       // = 1      0.25 to 2: the 3D view's resolution against the window's

    static void RegisterLoader(Resources& resources);
};

// The configurations in force, kept across scene loads: the global default one and the one of
// the current quality level (a device picks both at start, from its memory size).
struct RenderConfiguration {
    std::shared_ptr<const RenderPipelineAsset> defaultPipeline;  // = none  none: the renderer's own defaults
    std::shared_ptr<const RenderPipelineAsset> qualityPipeline;  // = none

    // The one the renderer follows: the quality level's, else the default.
    const RenderPipelineAsset* active() const { return qualityPipeline ? qualityPipeline.get() : defaultPipeline.get(); }
};

} // namespace rc
