#pragma once
#include "engine/core/Core.h"

namespace game {

// General motion of hurdles and decorations, each option a flag: spins about local axes and
// drifts along world x or z by fixed steps per rendered frame (so they go on while the game is
// paused), a vertical bob on the scaled game clock with a one-time turn about the vertical
// after start, a spinning UI image, and on an object tagged "open2" a copy of the chosen ball.
class HurdlesAnimation : public rc::Behaviour {
public:
    static constexpr std::string_view kBallTag = "open2";

    bool x_rotate = false;          // = false  spin about local x every frame
    bool y_rotate = false;          // = false  spin about local y every frame
    bool z_rotate = false;          // = false  spin about local z every frame
    float rotationSpeed = 0;        // = 0      degrees per frame, shared by the three spins
    float PerFrameMovement = 0;     // = 0      world units per frame, for the x and z drifts
    int32_t _Amplitude = 0;         // = 0      bob height, whole world units about height 0
    bool x_movement = false;        // = false  drift along world x
    bool y_movement = false;        // = false  bob, and make the one-time turn at start
    bool z_movement = false;        // = false  drift along world z
    float yRotationSpeed = 0;       // = 0      degrees per second of the one-time turn
    rc::Ref<rc::GameObject> balls;  // = none   holder of the ball models, in ball-index order
    rc::Ref<rc::GameObject> UIRotationImg;  // = none  UI image to spin
    bool _UIAnim = false;           // = false  spin UIRotationImg every frame
    float UISpinSpeed = 0;          // = 0      degrees per frame of the image spin
    float rotateAngle = 0;          // = 0      signed size of the one-time turn, degrees

    float finalAngle = 0;           // target yaw of the one-time turn while it runs

    void Start() override;
    void Update() override;
    rc::Routine YMovement();

    static void Register(rc::TypeRegistry& types);

private:
    void ShowChosenBall();
};

} // namespace game
