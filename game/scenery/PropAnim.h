#pragma once
#include "engine/anim/AnimationCurve.h"
#include "engine/core/Core.h"

namespace game {

// Slides, swings and pulses a prop on its own local transform: three independent ping-pong
// channels (position, Euler rotation, scale), each with a pause at both ends, and a continuous
// spin on top. Everything follows the scaled frame time, so a pause holds every channel where
// it is (motion phases keep re-applying their value).
class PropAnim : public rc::Behaviour {
public:
    enum AnimationStates : int32_t { FORWARD = 0, BACKWARD = 1, DELAY_INITIAL = 2, DELAY_FINAL = 3 };

    rc::Vec3 pointA{0, 0, 0};           // = 0,0,0  movement: first end (local position)
    rc::Vec3 pointB{0, 0, 0};           // = 0,0,0  movement: second end
    float forwardDuration = 1;          // = 1      s, A to B
    float backwardDuration = 1;         // = 1      s, B to A
    rc::AnimationCurve forwardCurve = rc::AnimationCurve::Linear(0, 0, 1, 1);   // = linear 0..1  easing of A to B
    rc::AnimationCurve backwardCurve = rc::AnimationCurve::Linear(0, 0, 1, 1);  // = linear 0..1  easing of B to A
    float initialDelay = 0;             // = 0      s, waited at A
    float finalDelay = 0;               // = 0      s, waited at B
    bool move = false;                  // = false  movement channel on

    rc::Vec3 rotA{0, 0, 0};             // = 0,0,0  rotation: first end (local Euler degrees)
    rc::Vec3 rotB{0, 0, 0};             // = 0,0,0  rotation: second end
    float fDuration = 1;                // = 1      s
    float bDuration = 1;                // = 1      s
    rc::AnimationCurve fCurve = rc::AnimationCurve::Linear(0, 0, 1, 1);
    rc::AnimationCurve bCurve = rc::AnimationCurve::Linear(0, 0, 1, 1);
    float iDelay = 0;                   // = 0      s
    float fDelay = 0;                   // = 0      s
    bool rotate = false;                // = false  rotation channel on
    AnimationStates moveState = DELAY_INITIAL;
    AnimationStates rotState = DELAY_INITIAL;

    rc::Vec3 scaleA{1, 1, 1};           // = 1,1,1  scaling: first end (local scale)
    rc::Vec3 scaleB{1, 1, 1};           // = 1,1,1  scaling: second end
    float fscaleDuration = 1;           // = 1      s
    float bscaleDuration = 1;           // = 1      s
    rc::AnimationCurve fscaleCurve = rc::AnimationCurve::Linear(0, 0, 1, 1);
    rc::AnimationCurve bscaleCurve = rc::AnimationCurve::Linear(0, 0, 1, 1);
    float iscaleDelay = 0;              // = 0      s
    float fscaleDelay = 0;              // = 0      s
    bool scale = false;                 // = false  scaling channel on
    AnimationStates scaleState = DELAY_INITIAL;

    bool _bool = false;                 // = false  continuous spin on
    float rotationSpeed = 0;            // = 0      degrees per second per unit of axis weight
    float x = 0;                        // = 0      spin weight about local x
    float y = 0;                        // = 0      spin weight about local y
    float z = 0;                        // = 0      spin weight about local z

    float movTime = 0;
    float rotTime = 0;
    float scaleTime = 0;

    void Start() override;
    void Update() override;

    void Movement();
    void Rotation();
    void Scaling();

    static void Register(rc::TypeRegistry& types);
};

} // namespace game
