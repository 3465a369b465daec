/*
 * Compares the device's memory with one threshold at start and applies the resulting choice to the
 * engine's render configuration, the follow camera and the shadow settings, then logs it. Each of
 * these targets is optional and is skipped when absent.
 */
#include "game/scenery/RenderPipelineSettings.h"

#include "engine/core/TypeRegistry.h"
#include "engine/platform/DeviceMemory.h"
#include "engine/render/RenderSettings.h"

namespace game {

void RenderPipelineSettings::Start() {
    const rc::DeviceMemory* memory = engine().Service<rc::DeviceMemory>();
    const int megabytes = memory ? memory->SystemMemoryMb() : rc::SystemDeviceMemory().SystemMemoryMb();
    // The limit itself counts as small: 2500 MB takes the default set-up, 2501 the override.
    const bool large = megabytes > kLargeDeviceAboveMb;
    const std::shared_ptr<const rc::RenderPipelineAsset>& chosen = large ? overrideRenderPipelineAsset : defaultRenderPipelineAsset;
    const float farClip = large ? kOverrideFarClip : kDefaultFarClip;
    if (auto* configuration = engine().Service<rc::RenderConfiguration>()) {
        // Both slots get the same asset, so the default and quality pipelines can't disagree.
        configuration->defaultPipeline = chosen;
        configuration->qualityPipeline = chosen;
    }
    if (_FollowCameraSettings) _FollowCameraSettings->farClip = farClip;
    // The scene's sun shadows follow the configuration: a small device draws none.
    if (auto* settings = engine().Service<rc::RenderSettings>(); settings && chosen) {
        // A map size of 0 stands for no shadows. With no asset chosen, the existing shadow
        // settings stay as they are.
        settings->shadowMapSize = chosen->shadows ? chosen->shadowMapSize : 0;
        settings->shadowDistance = chosen->shadowDistance;
    }
    std::string line = "RenderPipelineSettings: " + std::to_string(megabytes) + " MB of memory: ";
    line += chosen ? "rendering configuration '" + chosen->name + "'" : std::string("no rendering configuration");
    line += ", far clip " + std::to_string(static_cast<int>(farClip));
    engine().log().Info(line);
}

void RenderPipelineSettings::Register(rc::TypeRegistry& types) {
    types.Add<RenderPipelineSettings>("RenderPipelineSettings")
        .Field("defaultRenderPipelineAsset", &RenderPipelineSettings::defaultRenderPipelineAsset)
        .Field("overrideRenderPipelineAsset", &RenderPipelineSettings::overrideRenderPipelineAsset)
        .Field("_FollowCameraSettings", &RenderPipelineSettings::_FollowCameraSettings);
}

} // namespace game
