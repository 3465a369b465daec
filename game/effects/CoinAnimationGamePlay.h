#pragma once
#include "engine/anim/Anim.h"
#include "engine/core/Core.h"

namespace game {

// A collected coin hops over the ball (or the magnet) in a half-sine arch, spinning and
// shrinking along the curve, then goes; a coin that is still tagged (pulled in by a magnet)
// is counted at the end.
class CoinAnimationGamePlay : public rc::Behaviour {
public:
    rc::Ref<rc::Transform> player;     // = none   what the coin hops over; set by the adder
    rc::AnimationCurve scalingCurve;   // scale over normalised time; set by the adder
    float RotSpeedSpeed = 2000;        // = 2000   degrees per second about local x
    float jumpHeight = 5;              // = 5      world units above the target
    float duration = 0.5f;             // = 0.5    seconds
    float currentTime = 0;
    rc::Vec3 endPos{0, 0, 0};

    void Start() override;
    static void Register(rc::TypeRegistry& types);

private:
    rc::Routine Hop();
};

} // namespace game
