/*
 * Keeps the component side of a simulated body and registers it with the PhysicsWorld of the
 * engine's Physics service. Velocity writes reach the Bullet body at once if one exists, while
 * forces and target poses are stored here for the world to pick up. Without that service physics_
 * stays null, and the setters just change the stored values.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Engine.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

namespace rc {

// Covers destruction while still attached; after OnDetached physics_ is null, so Remove is not
// called a second time.
Rigidbody::~Rigidbody() {
    if (physics_) physics_->world().Remove(*this);
}

void Rigidbody::OnAttached() {
    if (Physics* p = engine().Service<Physics>()) {
        physics_ = p;
        p->world().Add(*this);
    }
}

void Rigidbody::OnDetached() {
    if (physics_) physics_->world().Remove(*this);
    physics_ = nullptr;
}

Vec3 Rigidbody::velocity() const { return body_ ? ToVec3(body_->getLinearVelocity()) : velocity_; }

void Rigidbody::SetVelocity(Vec3 v) {
    velocity_ = v;
    // Bullet does not wake a sleeping body when its velocity is set, so without activate() the
    // step would skip it.
    if (body_) {
        body_->setLinearVelocity(ToBt(v));
        body_->activate();
    }
}

Vec3 Rigidbody::angularVelocity() const { return body_ ? ToVec3(body_->getAngularVelocity()) : angularVelocity_; }

void Rigidbody::SetAngularVelocity(Vec3 w) {
    angularVelocity_ = w;
    if (body_) {
        body_->setAngularVelocity(ToBt(w));
        body_->activate();
    }
}

float Rigidbody::speed() const { return glm::length(velocity()); }

bool Rigidbody::IsSleeping() const { return body_ && !isKinematic && body_->getActivationState() == ISLAND_SLEEPING; }

// Modes are summed apart: forces of 3 and 4 along one axis leave 7 in force, and an impulse added
// between them leaves that sum alone.
void Rigidbody::Accumulate(Pending& p, Vec3 v, ForceMode mode) {
    switch (mode) {
    case ForceMode::Force: p.force += v; break;
    case ForceMode::Acceleration: p.acceleration += v; break;
    case ForceMode::Impulse: p.impulse += v; break;
    case ForceMode::VelocityChange: p.velocityChange += v; break;
    }
}

void Rigidbody::AddForce(Vec3 f, ForceMode mode) { Accumulate(linear_, f, mode); }

void Rigidbody::AddTorque(Vec3 t, ForceMode mode) { Accumulate(angular_, t, mode); }

Vec3 Rigidbody::position() const { return movePosition_ ? *movePosition_ : transform().position(); }

Quat Rigidbody::rotation() const { return moveRotation_ ? *moveRotation_ : transform().rotation(); }

void Rigidbody::SetKinematic(bool on) {
    isKinematic = on;
    if (physics_) physics_->world().Touch(*this);
}

void Rigidbody::SetMass(float m) {
    mass = m;
    if (physics_) physics_->world().Touch(*this);
}

// A pending move is carried out by the next sync, a query's included.
void Rigidbody::MovePosition(Vec3 worldPosition) {
    // Unlike forces, moves do not add up: a second call before the sync replaces the first target.
    movePosition_ = worldPosition;
    if (physics_) physics_->world().Touch(*this);
}

void Rigidbody::MoveRotation(Quat worldRotation) {
    // Scaled to unit length, as a rotation must be: w = 2 with x, y and z zero is stored as w = 1.
    moveRotation_ = glm::normalize(worldRotation);
    if (physics_) physics_->world().Touch(*this);
}

} // namespace rc
