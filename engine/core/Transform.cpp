/*
 * Stores each pose relative to the parent and works out world values on demand by walking up the
 * parent chain, with no cache to keep valid. World setters convert back to local values, store
 * them and call Changed, which passes the news down the subtree through TellWatchers. SetParent
 * keeps the parent pointer and the parent's child list in step.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"

namespace rc {

Mat4 Transform::localToWorldMatrix() const {
    // Scale applies first, then rotation, then translation: with scale 2, no rotation and position
    // (5,0,0), the local point (1,0,0) lands at (7,0,0).
    Mat4 local = glm::translate(Mat4(1), localPosition_) * glm::mat4_cast(localRotation_) * glm::scale(Mat4(1), localScale_);
    return parent_ ? parent_->localToWorldMatrix() * local : local;
}

Vec3 Transform::position() const {
    return parent_ ? Vec3(parent_->localToWorldMatrix() * Vec4(localPosition_, 1)) : localPosition_;
}

void Transform::SetPosition(Vec3 world) {
    // Needs an invertible parent matrix, so no scale above may be zero on an axis.
    localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
    Changed();
}

Quat Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }

void Transform::SetRotation(Quat world) {
    world = glm::normalize(world);
    // World rotation is parent times local, so the inverse of the parent's goes on the left.
    localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * world) : world;
    Changed();
}

// Multiplies axis by axis and ignores rotation, so it is approximate when a rotated child sits
// under an unevenly scaled parent.
Vec3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

void Transform::Translate(Vec3 delta, bool worldSpace) {
    SetPosition(position() + (worldSpace ? delta : rotation() * delta));
}

void Transform::Rotate(Vec3 eulerDegrees, bool worldSpace) {
    Quat r = QuatFromEulerDegrees(eulerDegrees);
    // Multiplying on the left turns about the world axes, on the right about the transform's own.
    if (worldSpace)
        SetRotation(r * rotation());
    else
        SetLocalRotation(localRotation_ * r);
}

void Transform::LookAt(Vec3 target, Vec3 worldUp) {
    Vec3 dir = target - position();
    // A target closer than about 1e-6 gives no usable direction to normalize.
    if (glm::dot(dir, dir) < 1e-12f) return;
    dir = glm::normalize(dir);
    // An up vector nearly parallel to dir leaves the roll undefined; looking straight up with up
    // (0,1,0) switches to +z.
    if (std::abs(glm::dot(dir, glm::normalize(worldUp))) > 0.9999f) worldUp = Vec3(0, 0, 1);
    // quatLookAtLH builds a rotation whose +z points along dir, matching forward().
    SetRotation(glm::quatLookAtLH(dir, worldUp));
}

void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_ || newParent == this) return;
    if (newParent && newParent->IsChildOf(*this)) return;  // would make a cycle
    // Read while the old parent is still linked, since the world values depend on it.
    Vec3 pos = position();
    Quat rot = rotation();
    Vec3 scale = lossyScale();
    DetachFromParent();
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        SetPosition(pos);
        SetRotation(rot);
        // World scale 2 under a parent scale of 4 becomes local 0.5; an axis where the parent has
        // 0 takes the world value undivided.
        Vec3 parentScale = parent_ ? parent_->lossyScale() : Vec3(1);
        localScale_ = Vec3(parentScale.x != 0 ? scale.x / parentScale.x : scale.x,
                           parentScale.y != 0 ? scale.y / parentScale.y : scale.y,
                           parentScale.z != 0 ? scale.z / parentScale.z : scale.z);
    }
    Changed();
    owner_->UpdateActiveInHierarchy(!parent_ || parent_->gameObject().activeInHierarchy());
}

void Transform::TellWatchers() {
    if (watcher_) watcher_->TransformChanged(*this);
    // Index loop: a watcher does not edit the hierarchy, but stays safe if one ever does.
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->Changed();
}

// Takes the first living child that matches at each level and does not backtrack: with two
// children named "Panel", a "Button" under the second is not found. An empty path returns this
// transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const Transform* next = nullptr;
        for (Transform* c : at->children_) {
            if (c->alive() && c->NameIs(name)) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        at = next;
    }
    return const_cast<Transform*>(at);
}

// The walk starts at this transform, so it counts as a child of itself.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

} // namespace rc

namespace rc {
bool Transform::NameIs(std::string_view name) const { return owner_->name == name; }
} // namespace rc
