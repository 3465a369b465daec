#pragma once

namespace rc {

// How Rigidbody::AddForce and AddTorque change a body's motion. The "over this step" modes are
// applied by the next physics step and then cleared; the torque versions use the body's inertia
// where the force versions use its mass.
enum class ForceMode {
    Force,           // mass-dependent, over this step: dv = F * dt / m
    Acceleration,    // mass-independent, over this step: dv = a * dt
    Impulse,         // instant momentum change: dv = J / m
    VelocityChange,  // instant, mass-independent: dv = v
};

} // namespace rc
