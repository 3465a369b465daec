#pragma once
#include "engine/camera/Cameras.h"
#include "engine/core/Core.h"
#include "engine/physics/Physics.h"
#include "game/common/PlayerState.h"

namespace game {

// The ball's motion controller: a one-finger drag steers relative to the camera, the air adds
// a growing pull down, the ground presses an idle ball down, and the follow offset eases with
// the ball's vertical speed.
class NewTouchInputs : public rc::Behaviour {
public:
    rc::Ref<rc::Rigidbody> rb;               // = none   the ball's body; its object has the sphere collider
    rc::Ref<rc::FollowCamera> vCam;          // = none   the follow camera; its orbital follow is driven here
    int groundLayer = 1;                     // = 1      layer mask of what counts as ground
    float dragForce = 1;                     // = 1      steering gain
    float maxAngularVelocity = 50;           // = 50     rad/s, given to the body at start
    float maxSpeed = 30;                     // = 30     steering only below this speed
    float gravityMultiplier = 10;            // = 10     extra down acceleration per second of air time
    float downThreshold = -1;                // = -1     vertical speed under which an idle grounded ball is pressed
    float downForce = 20;                    // = 20     that press, as acceleration
    float xSens = 0.2f;                      // = 0.2    horizontal sensitivity in effect
    float ySens = 0.2f;                      // = 0.2    vertical sensitivity in effect
    float minXThreshold = 2;                 // = 2      horizontal dead zone, pixels per frame
    float camSpeedY = 0.1f;                  // = 0.1    vertical speed -> camera height target
    float camSpeedZ = 0.1f;                  // = 0.1    vertical speed -> camera distance target
    bool useKeyboard = false;                // = false  keys instead of touch
    rc::Vec2 swipeInput{0, 0};               // input of the frame
    rc::Vec3 forceMovement{0, 0, 0};         // steering of the frame, world space
    rc::Vec3 torqueMovement{0, 0, 0};        // rolling torque of the frame, world space
    PlayerState playerState = PlayerState::Grounded;
    float airTime = 0;                       // seconds since leaving the ground
    float radius = 1.5f;                     // ground test radius (collider radius + 1 at start)
    float prevY = 5, prevZ = -7.5f;          // follow offset applied last
    float xs = 0, ys = 0;                    // base sensitivities, captured at start
    rc::Ref<rc::Transform> cam;              // the main camera, source of the heading
    rc::Ref<rc::OrbitalFollow> orbitalTransposer;
    bool PlayRollingSound = true;            // false while paused and while in a pipe

    // Keys give this many pixels of drag per frame at full deflection, so a desktop player
    // steers with the arrows about as fast as with a brisk drag.
    static constexpr float kKeyPixels = 12;
    // The follow offset of a ball at rest: height above it and distance behind it (negative).
    static constexpr float kRestOffsetY = 5;
    static constexpr float kRestOffsetZ = -7.5f;

    bool IsGrounded() const;
    bool IsStall() const { return playerState == PlayerState::Stall; }
    bool IsGround() const { return playerState == PlayerState::Grounded; }
    void StallPlayer(bool stall);
    void Revive();
    void Jump(float jumpForce, rc::Vec3 up);

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;

    static void Register(rc::TypeRegistry& types);

private:
    rc::Vec2 ReadInput() const;
    void DriveRollingSound();
    void SetOffsetY(float y);
};

} // namespace game
