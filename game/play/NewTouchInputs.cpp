/*
 * Turns drags or keys into pushes on the ball and lets the camera offset react to its vertical
 * speed. Update tests the ground, reads the input and turns it to the camera's heading;
 * FixedUpdate spends the resulting force and torque on the body; LateUpdate eases the camera. They
 * share playerState: while it is Stall all three return at once, and leaving the stall needs a
 * fresh ground test. Start must run first, since it sets the test radius, the base sensitivities
 * and the camera references.
 */
#include "game/play/NewTouchInputs.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "engine/ui/UiSystem.h"
#include "game/play/GamePlayPanel.h"
#include "game/sound/NewVolumerControllers.h"

namespace game {

bool NewTouchInputs::IsGrounded() const {
    if (!rb) return false;
    auto* physics = engine().Service<rc::Physics>();
    if (!physics) return false;
    // The sphere is centred on the ball, so ground-layer geometry on any side counts, walls
    // included. A missing body or physics service gives false, which the callers treat as
    // airborne.
    return physics->CheckSphere(rb->position(), radius, static_cast<uint32_t>(groundLayer));
}

void NewTouchInputs::StallPlayer(bool stall) {
    if (stall)
        playerState = PlayerState::Stall;
    else
        playerState = IsGrounded() ? PlayerState::Grounded : PlayerState::Airborne;
}

void NewTouchInputs::SetOffsetY(float y) {
    if (orbitalTransposer) orbitalTransposer->followOffset.y = y;
}

void NewTouchInputs::Revive() {
    playerState = PlayerState::Stall;
    SetOffsetY(kRestOffsetY);
    // LateUpdate eases from prevY and prevZ, not from the offset itself, so each must be reset
    // with its offset or the next frame would go back to the old place.
    prevY = kRestOffsetY;
    // A long fall pulls the camera in with its speed; back on the course the ball is at rest,
    // so the camera cuts to its normal place behind it (the respawn re-enables the rig) instead
    // of showing the ball from close above and easing out over seconds.
    if (orbitalTransposer) orbitalTransposer->followOffset.z = kRestOffsetZ;
    prevZ = kRestOffsetZ;
    playerState = IsGrounded() ? PlayerState::Grounded : PlayerState::Airborne;
}

void NewTouchInputs::Jump(float jumpForce, rc::Vec3 up) {
    if (rb) rb->AddForce(up * jumpForce, rc::ForceMode::Impulse);
}

void NewTouchInputs::Start() {
    if (rb) {
        rb->SetMaxAngularVelocity(maxAngularVelocity);
        // The test sphere reaches 1 unit beyond the collider's radius: 0.5 gives 1.5, so a ball
        // slightly off the course still counts as grounded. This must come before the first ground
        // test at the end of Start.
        if (auto* sphere = rb->gameObject().GetComponent<rc::SphereCollider>()) radius = sphere->radius + 1.f;
    }
    // Keeps the configured sensitivities, because Update overwrites xSens and ySens each frame. A
    // change made to those two after Start is therefore lost; change xs and ys instead.
    xs = xSens;
    ys = ySens;
    if (rc::Camera* main = rc::Camera::main(engine())) cam = &main->transform();
    if (vCam) orbitalTransposer = vCam->gameObject().GetComponent<rc::OrbitalFollow>();
    if (orbitalTransposer) {
        prevY = orbitalTransposer->followOffset.y;
        prevZ = orbitalTransposer->followOffset.z;
    }
    if (auto* input = engine().Service<rc::Input>()) input->multiTouchEnabled = false;
    playerState = IsGrounded() ? PlayerState::Grounded : PlayerState::Airborne;
}

// Gives the steering in drag pixels, with keys scaled by kKeyPixels to match. useKeyboard ignores
// touches altogether; otherwise one finger steers, and the keys count only when no finger is down.
// More than one finger gives no steering.
rc::Vec2 NewTouchInputs::ReadInput() const {
    const rc::Input* input = engine().Service<rc::Input>();
    if (!input) return {0, 0};
    rc::Vec2 keys(input->GetAxis("Horizontal"), input->GetAxis("Vertical"));
    if (useKeyboard) return keys * kKeyPixels;
    rc::Vec2 d(0, 0);
    if (input->touchCount() == 1) {
        // A finger that pressed a control is the UI's, not the ball's.
        const rc::UiSystem* ui = engine().Service<rc::UiSystem>();
        rc::Touch touch = input->GetTouch(0);
        if (ui && ui->PointerOverUi(touch.fingerId)) return {0, 0};
        d = touch.deltaPosition;
    } else if (input->touchCount() == 0 && (keys.x != 0 || keys.y != 0)) {
        // A desktop player without a drag steers with the keys.
        return keys * kKeyPixels;
    }
    // Small sideways movement is dropped so that a straight drag stays straight. Only touch input
    // gets this far; the key paths have returned already.
    if (std::abs(d.x) < minXThreshold) d.x = 0;
    return d;
}

void NewTouchInputs::DriveRollingSound() {
    NewVolumerControllers* player = NewVolumerControllers::Instance.get();
    rc::AudioSource* rolling = player ? player->RollingSource.get() : nullptr;
    if (!rolling) return;
    float speed = rb ? rb->speed() : 0.f;
    bool paused = GamePlayPanel::instance && GamePlayPanel::instance->_paused;
    if (PlayRollingSound && speed > 5.f) {
        // Scaled by the effect player's own volume, so muted effects mute the rolling noise too.
        rolling->volume = std::min(1.f, speed / 1.5f) * (player->sfx ? player->sfx->volume : 1.f);
        // A pause only keeps the sound from starting; PauseBtn stops one that is already playing.
        if (!rolling->isPlaying() && !paused) rolling->Play();
    } else if (rolling->isPlaying()) {
        rolling->Stop();
    }
}

void NewTouchInputs::Update() {
    if (IsStall()) return;
    const float dt = engine().time().deltaTime;
    if (IsGrounded()) {
        xSens = xs;
        ySens = ys;
        playerState = PlayerState::Grounded;
        DriveRollingSound();
        if (airTime != 0) airTime = 0;
    } else {
        // A third of the steering remains in the air: 9 becomes 3. Dividing the stored base keeps
        // the value from shrinking further each frame.
        xSens = xs / 3.f;
        ySens = ys / 3.f;
        playerState = PlayerState::Airborne;
        airTime += dt;
    }
    rc::Vec2 in = ReadInput();
    swipeInput = in;
    forceMovement.x = in.x * xSens;
    forceMovement.z = in.y * ySens;

    float heading = cam ? cam->eulerAngles().y : 0.f;  // already in [0, 360)
    rc::Quat turn = glm::angleAxis(heading * rc::kDegToRad, rc::Vec3(0, 1, 0));
    // Makes "forward" mean away from the camera. With a heading of 90 degrees, a push of (0, 0, 1)
    // becomes (1, 0, 0), and the torque below gets x = 0 and z = -1, which rolls the ball towards
    // +x as well.
    forceMovement = turn * forceMovement;
    torqueMovement.x = forceMovement.z;
    torqueMovement.z = -forceMovement.x;

    float vy = rb ? rb->velocity().y : 0.f;
    SetOffsetY(kRestOffsetY - vy * dt);
}

void NewTouchInputs::FixedUpdate() {
    if (IsStall() || !rb) return;
    const float step = engine().time().fixedDeltaTime;
    const rc::Vec3 down(0, -1, 0);
    if (playerState == PlayerState::Airborne) {
        // The extra pull grows with the time in the air: with a multiplier of 10 it is 5 after
        // half a second and 10 after a full one. Landing sets airTime back to 0.
        rb->AddForce(down * (airTime * gravityMultiplier), rc::ForceMode::Acceleration);
    } else if (playerState == PlayerState::Grounded) {
        // Presses an unsteered ball to the ground on its way down. The test uses swipeInput
        // because forceMovement is cleared after each step and would look like no input.
        if (glm::length(swipeInput) == 0.f && rb->velocity().y < downThreshold) rb->AddForce(down * downForce, rc::ForceMode::Acceleration);
    }
    // The limit only withholds further pushes; it does not slow the ball, so a slope or a jump pad
    // can still carry it past maxSpeed.
    if (rb->speed() < maxSpeed) {
        rb->AddForce(forceMovement * dragForce * step, rc::ForceMode::VelocityChange);
        rb->AddTorque(torqueMovement * dragForce * step, rc::ForceMode::VelocityChange);
    }
    // Spent once: when several physics steps run between two frames, only the first gets the push,
    // so a slow frame rate does not multiply one drag.
    forceMovement = rc::Vec3(0);
}

void NewTouchInputs::LateUpdate() {
    if (IsStall() || !orbitalTransposer) return;
    // Clamped to 1 so that a frame longer than a second lands on the target offset instead of
    // overshooting it. With prevZ at -10, a target of -6 and a frame of 0.02 s, the offset moves
    // to -9.92.
    float t = std::clamp(engine().time().deltaTime, 0.f, 1.f);
    float vy = rb ? rb->velocity().y : 0.f;
    rc::Vec3& offset = orbitalTransposer->followOffset;
    offset.y = prevY + ((kRestOffsetY - vy * camSpeedY) - prevY) * t;
    offset.z = prevZ + ((kRestOffsetZ - vy * camSpeedZ) - prevZ) * t;
    prevY = offset.y;
    prevZ = offset.z;
}

void NewTouchInputs::Register(rc::TypeRegistry& types) {
    types.Add<NewTouchInputs>("NewTouchInputs")
        .Field("rb", &NewTouchInputs::rb)
        .Field("vCam", &NewTouchInputs::vCam)
        .Field("groundLayer", &NewTouchInputs::groundLayer)
        .Field("dragForce", &NewTouchInputs::dragForce)
        .Field("maxAngularVelocity", &NewTouchInputs::maxAngularVelocity)
        .Field("maxSpeed", &NewTouchInputs::maxSpeed)
        .Field("gravityMultiplier", &NewTouchInputs::gravityMultiplier)
        .Field("downThreshold", &NewTouchInputs::downThreshold)
        .Field("downForce", &NewTouchInputs::downForce)
        .Field("xSens", &NewTouchInputs::xSens)
        .Field("ySens", &NewTouchInputs::ySens)
        .Field("minXThreshold", &NewTouchInputs::minXThreshold)
        .Field("camSpeedY", &NewTouchInputs::camSpeedY)
        .Field("camSpeedZ", &NewTouchInputs::camSpeedZ)
        .Field("useKeyboard", &NewTouchInputs::useKeyboard)
        .Field("PlayRollingSound", &NewTouchInputs::PlayRollingSound);
}

} // namespace game
