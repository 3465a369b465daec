#pragma once
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/physics/ForceMode.h"

class btRigidBody;

namespace rc {

class Physics;
class TypeRegistry;
struct BodySlot;

// A simulated body. Its shape is made of the colliders on its object and on child objects that
// have no Rigidbody of their own; with none it is a point mass that collides with nothing. The
// centre of mass is the object's origin. A body at rest sleeps
// as Bullet's do (slower than 0.8 m/s and 1 rad/s for 2 s); forces, velocity writes, moves,
// setting changes and contacts wake it.
//
// Dynamic bodies are moved by the simulation and their pose is written to the transform (world
// pose, so a parented body keeps its place in the world); a script that moves the transform, or
// a parent that moves it, teleports the body and keeps its velocity. Kinematic bodies follow their
// transform; the simulation gives them the velocity of that movement (so moving platforms push
// and carry), except for jumps faster than 50 m/s, which are teleports.
//
// Fields may be edited from content or scripts at any time; the next step applies them.
class Rigidbody : public Component {
public:
    ~Rigidbody() override;

    float mass = 1;               // = 1     kg; values below 0.0001 count as 0.0001
    float drag = 0;               // = 0     per second: each step velocity *= 1 / (1 + dt * drag)
    float angularDrag = 0.05f;    // = 0.05  the same for the angular velocity
    float maxAngularVelocity = 7; // = 7     rad/s, angular speed is clamped to it after each step
    bool useGravity = true;       // = true
    bool isKinematic = false;     // = false moved by its transform, not by forces

    Vec3 velocity() const;
    void SetVelocity(Vec3 v);
    Vec3 angularVelocity() const;  // rad/s, world axes
    void SetAngularVelocity(Vec3 w);
    float speed() const;           // |velocity|
    // Asleep in the simulation: at rest and skipped by the step until something wakes it.
    bool IsSleeping() const;

    // Forces and torques add up until the next step applies them (see ForceMode); kinematic
    // bodies ignore them.
    void AddForce(Vec3 f, ForceMode mode = ForceMode::Force);
    void AddTorque(Vec3 t, ForceMode mode = ForceMode::Force);

    // As the fields, and seen by queries before the next step.
    void SetUseGravity(bool on) { useGravity = on; }
    void SetKinematic(bool on);
    void SetMaxAngularVelocity(float w) { maxAngularVelocity = w; }
    void SetMass(float m);

    // The body's world pose: the transform's, or the target of a pending move.
    Vec3 position() const;
    Quat rotation() const;
    // Moves the body at the next step; a kinematic body gets the velocity of the move.
    void MovePosition(Vec3 worldPosition);
    void MoveRotation(Quat worldRotation);

protected:
    void OnAttached() override;
    void OnDetached() override;

private:
    friend class PhysicsWorld;
    // What the next step applies, by mode.
    struct Pending {
        Vec3 force{0}, acceleration{0}, impulse{0}, velocityChange{0};
        bool empty() const { return force == Vec3(0) && acceleration == Vec3(0) && impulse == Vec3(0) && velocityChange == Vec3(0); }
    };
    static void Accumulate(Pending& p, Vec3 v, ForceMode mode);

    Vec3 velocity_{0};         // kept here while no simulated body exists
    Vec3 angularVelocity_{0};
    Pending linear_;
    Pending angular_;
    std::optional<Vec3> movePosition_;
    std::optional<Quat> moveRotation_;
    Physics* physics_ = nullptr;
    BodySlot* slot_ = nullptr;
    btRigidBody* body_ = nullptr;  // the simulated body once built (in the world or not)
};

} // namespace rc
