#pragma once
#include <string_view>
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"

namespace rc {

class GameObject;
class Transform;

// Told when the world pose, scale, parent or active state of a transform it watches may have
// changed: an edit of that transform or of one above it. A transform has at most one watcher
// (the physics world, which so syncs only what moved).
class TransformWatcher {
public:
    virtual void TransformChanged(Transform& t) = 0;

protected:
    ~TransformWatcher() = default;
};

// Position, rotation and scale of a game object, local to its parent.
class Transform final : public Object {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}

    GameObject& gameObject() const { return *owner_; }

    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) {
        localPosition_ = p;
        Changed();
    }
    Quat localRotation() const { return localRotation_; }
    void SetLocalRotation(Quat q) {
        localRotation_ = glm::normalize(q);
        Changed();
    }
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) {
        localScale_ = s;
        Changed();
    }
    Vec3 localEulerAngles() const { return EulerDegreesFromQuat(localRotation_); }
    void SetLocalEulerAngles(Vec3 degrees) {
        localRotation_ = QuatFromEulerDegrees(degrees);
        Changed();
    }

    Vec3 position() const;
    void SetPosition(Vec3 world);
    Quat rotation() const;
    void SetRotation(Quat world);
    Vec3 eulerAngles() const { return EulerDegreesFromQuat(rotation()); }
    void SetEulerAngles(Vec3 degrees) { SetRotation(QuatFromEulerDegrees(degrees)); }
    Vec3 lossyScale() const;

    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }

    void Translate(Vec3 delta, bool worldSpace = false);
    void Rotate(Vec3 eulerDegrees, bool worldSpace = false);
    void LookAt(Vec3 worldTarget, Vec3 worldUp = Vec3(0, 1, 0));

    Mat4 localToWorldMatrix() const;
    Vec3 TransformPoint(Vec3 local) const { return Vec3(localToWorldMatrix() * Vec4(local, 1)); }
    Vec3 InverseTransformPoint(Vec3 world) const { return Vec3(glm::inverse(localToWorldMatrix()) * Vec4(world, 1)); }
    Vec3 TransformDirection(Vec3 local) const { return rotation() * local; }

    Transform* parent() const { return parent_; }
    // Keeps the world pose when worldPositionStays, else keeps the local values under the new parent.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    size_t childCount() const { return children_.size(); }
    Transform* GetChild(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
    const std::vector<Transform*>& children() const { return children_; }
    // Finds a descendant by a path of child names ("Panel/Button").
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& other) const;
    Transform& root();
    bool NameIs(std::string_view name) const;

    TransformWatcher* watcher() const { return watcher_; }
    void SetWatcher(TransformWatcher* w) { watcher_ = w; }
    // Tells the watchers of this transform and of every one below it.
    void Changed() {
        if (watcher_ || !children_.empty()) TellWatchers();
    }

private:
    friend class GameObject;
    friend class Engine;
    void DetachFromParent();
    void TellWatchers();

    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};
    TransformWatcher* watcher_ = nullptr;
};

} // namespace rc
