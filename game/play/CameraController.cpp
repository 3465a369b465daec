/*
 * Eases the rig's vertical axis toward a target set by the ball's vertical speed, carrying the
 * last value in camValue between frames.
 */
#include "game/play/CameraController.h"

#include <algorithm>

namespace game {

void CameraController::OnEnable() {
    if (cmCam) camValue = cmCam->yAxisValue;
}

void CameraController::LateUpdate() {
    if (!cmCam) return;
    float vy = rb ? rb->velocity().y : 0.f;
    // Climbing at 4 units per second gives 0.5 - 4 * 0.05 = 0.3.
    float target = 0.5f - vy * slopeSensitivity;
    // Capped at 1 so a long frame cannot overshoot the target.
    float t = std::clamp(engine().time().deltaTime, 0.f, 1.f);
    cmCam->yAxisValue = camValue + (target - camValue) * t;
    camValue = cmCam->yAxisValue;
}

void CameraController::Register(rc::TypeRegistry& types) {
    types.Add<CameraController>("CameraController")
        .Field("cmCam", &CameraController::cmCam)
        .Field("rb", &CameraController::rb)
        .Field("slopeSensitivity", &CameraController::slopeSensitivity);
}

} // namespace game
