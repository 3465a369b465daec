#pragma once
#include <string_view>

#include "engine/core/Object.h"

namespace rc {

class Engine;
class GameObject;
class Transform;
struct TypeInfo;

// Something attached to a game object. Behaviours add the lifecycle; plain components
// (colliders, audio sources) are data the subsystems read.
class Component : public Object {
public:
    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    Engine& engine() const;
    const TypeInfo* typeInfo() const { return type_; }
    std::string_view typeName() const;

    bool CompareTag(std::string_view tag) const;

protected:
    // Called by the owner after the component is attached and registered.
    virtual void OnAttached() {}
    // Called once when the component is destroyed (with its object or alone).
    virtual void OnDetached() {}

private:
    friend class GameObject;
    friend class Engine;
    GameObject* owner_ = nullptr;
    const TypeInfo* type_ = nullptr;
};

} // namespace rc
