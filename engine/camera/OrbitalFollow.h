#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/MathTypes.h"

namespace rc {

class Input;
class Transform;

// How the heading of an orbit is measured.
enum class OrbitBinding {
    WorldSpace = 0,     // heading = xAxisValue, from the world's +z (a rolling ball's spin does not turn the camera)
    TargetHeading = 1,  // heading = the target's yaw + xAxisValue
};

// The body of a FollowCamera (a separate component on the same object): it keeps the rig at
// follow.position + (the heading turned about world up) * followOffset. With the heading at 0,
// a negative z offset puts the camera behind the target (toward -z) looking along +z.
class OrbitalFollow : public Behaviour {
public:
    Vec3 followOffset{0, 5, -7.5f};  // = (0, 5, -7.5) // world units, turned by the heading
    float xAxisValue = 0;            // = 0     // heading, degrees in [-180, 180)
    std::string xAxisInput;          // = ""    // axis read into xAxisInputValue each frame ("Mouse X"); "": none
    float xAxisInputValue = 0;       // = 0     // -1..1; code may set it while xAxisInput is ""
    float xAxisSpeed = 300;          // = 300   // degrees per second at an input value of 1
    float damping = 1;               // = 1     // seconds to close 99% of a gap; 0: rigid
    OrbitBinding bindingMode = OrbitBinding::WorldSpace;  // = WorldSpace

    // The heading now in use (binding applied), degrees.
    float heading(const Transform& target) const;
    // Places the rig's object for this frame: the heading advances by the axis input, the
    // position closes on the orbit point by the damping (the first time after a Cut: at once).
    void Place(const Transform& target, float deltaTime, const Input* input);
    // The next Place jumps instead of travelling (done when enabled).
    void Cut() { snap_ = true; }

    void OnEnable() override { Cut(); }

private:
    bool snap_ = true;
};

} // namespace rc
