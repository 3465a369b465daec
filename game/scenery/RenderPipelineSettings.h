#pragma once
#include <memory>

#include "engine/camera/Cameras.h"
#include "engine/core/Core.h"
#include "engine/render/RenderPipelineAsset.h"

namespace game {

// Picks the rendering configuration and the follow camera's view distance from the device's
// memory size, once, when its scene starts: small devices draw less far and more cheaply.
class RenderPipelineSettings : public rc::Behaviour {
public:
    static constexpr int kLargeDeviceAboveMb = 2500;  // more than this takes the override set-up
    static constexpr float kDefaultFarClip = 1000;
    static constexpr float kOverrideFarClip = 2500;

    std::shared_ptr<const rc::RenderPipelineAsset> defaultRenderPipelineAsset;   // = none  2500 MB or less
    std::shared_ptr<const rc::RenderPipelineAsset> overrideRenderPipelineAsset;  // = none  more than 2500 MB
    rc::Ref<rc::FollowCamera> _FollowCameraSettings;                              // = none  its lens's far clip is set

    void Start() override;

    static void Register(rc::TypeRegistry& types);
};

} // namespace game
