/*
 * Connects the camera layer to the rest of the engine: it makes the component types known to
 * content, adds the system that drives them, and gives the input service a way to find the object
 * under a pixel. Registration binds each field name used in content to a member, with a range on
 * some of the numbers. ConnectPointerPicking looks up the input service at once, so that service
 * has to be added first.
 */
#include "engine/camera/CameraTypes.h"

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/CameraSystem.h"
#include "engine/camera/FollowCamera.h"
#include "engine/camera/FreeLookCamera.h"
#include "engine/camera/OrbitalFollow.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"

namespace rc {

void RegisterCameraTypes(TypeRegistry& types) {
    types.Add<Camera>("Camera")
        .Field("fieldOfView", &Camera::fieldOfView, FieldRange::Inside(0, 180))
        .Field("nearClip", &Camera::nearClip, FieldRange::Above(0))
        .Field("farClip", &Camera::farClip, FieldRange::Above(0));
    // A rig's farClip may be 0, where the Camera's own must be above it: on a rig, 0 means that
    // the camera keeps its own value.
    types.Add<FollowCamera>("FollowCamera")
        .Field("priority", &FollowCamera::priority)
        .Field("follow", &FollowCamera::follow)
        .Field("lookAt", &FollowCamera::lookAt)
        .Field("farClip", &FollowCamera::farClip, FieldRange::AtLeast(0));
    // damping needs no range, as Place treats zero and anything below it alike: the rig moves
    // rigidly.
    types.Add<OrbitalFollow>("OrbitalFollow")
        .Field("followOffset", &OrbitalFollow::followOffset)
        .Field("xAxisValue", &OrbitalFollow::xAxisValue)
        .Field("xAxisInput", &OrbitalFollow::xAxisInput)
        .Field("xAxisInputValue", &OrbitalFollow::xAxisInputValue)
        .Field("xAxisSpeed", &OrbitalFollow::xAxisSpeed)
        .Field("damping", &OrbitalFollow::damping)
        .Field("bindingMode", &OrbitalFollow::bindingMode);
    // The axis values carry no range because UpdateRig brings them back itself: a yAxisValue of
    // 1.4 becomes 1, and an xAxisValue of 190 becomes -170.
    types.Add<FreeLookCamera>("FreeLookCamera")
        .Field("priority", &FreeLookCamera::priority)
        .Field("follow", &FreeLookCamera::follow)
        .Field("lookAt", &FreeLookCamera::lookAt)
        .Field("farClip", &FreeLookCamera::farClip, FieldRange::AtLeast(0))
        .Field("topRig", &FreeLookCamera::topRig)
        .Field("middleRig", &FreeLookCamera::middleRig)
        .Field("bottomRig", &FreeLookCamera::bottomRig)
        .Field("yAxisValue", &FreeLookCamera::yAxisValue)
        .Field("xAxisValue", &FreeLookCamera::xAxisValue)
        .Field("xAxisInput", &FreeLookCamera::xAxisInput)
        .Field("yAxisInput", &FreeLookCamera::yAxisInput)
        .Field("xAxisSpeed", &FreeLookCamera::xAxisSpeed)
        .Field("yAxisSpeed", &FreeLookCamera::yAxisSpeed);
    types.Add<CameraBrain>("CameraBrain").Field("blendSeconds", &CameraBrain::blendSeconds, FieldRange::AtLeast(0));
}

void InstallCamera(Engine& engine) { engine.AddService(std::make_unique<CameraSystem>()); }

void ConnectPointerPicking(Engine& engine, std::function<GameObject*(const Ray&)> raycast) {
    Input* input = engine.Service<Input>();
    if (!input) {
        engine.log().Error("camera: pointer picking needs the input service");
        return;
    }
    // The callback owns raycast but only points at the engine and the input service, so both must
    // outlive its last call. It asks for the main camera on every call, so a newly chosen one
    // counts from the next pick.
    input->pickCollider = [&engine, input, raycast = std::move(raycast)](Vec2 pixel) -> GameObject* {
        Camera* cam = Camera::main(engine);
        if (!cam || !raycast) return nullptr;
        return raycast(cam->ScreenPointToRay(pixel, input->screenSize));
    };
}

} // namespace rc
