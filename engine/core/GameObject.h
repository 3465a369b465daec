#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace rc {

class Engine;

// A named, tagged node of the scene with a transform and components.
class GameObject final : public Object {
public:
    GameObject(Engine& engine, std::string name);
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Engine& engine() const { return *engine_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool on);
    bool CompareTag(std::string_view t) const { return tag == t; }

    template <class T>
    T* AddComponent() {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>();
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    Component* AddComponentByType(const struct TypeInfo& type);

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (c->alive())
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (c->alive())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) {
        if (includeInactive || activeInHierarchy_)
            if (T* t = GetComponent<T>()) return t;
        for (Transform* c : transform_.children())
            if (T* t = c->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInParent() {
        for (Transform* t = &transform_; t; t = t->parent())
            if (T* c = t->gameObject().GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Runs the named operation on every behaviour of this object that has it; with
    // includeChildren also on every active descendant. Unknown names run nothing (and, when
    // the engine reports unknown operations, a name no type knows logs an error once).
    void SendMessage(std::string_view operation, bool includeChildren = false);
    void BroadcastMessage(std::string_view operation) { SendMessage(operation, true); }
    // True when one of this object's components has an operation of that name.
    bool HasOperation(std::string_view operation) const;
    // "Canvas/PausePanel/Resume": the names from the root down, as FindPath takes them.
    std::string Path() const;

private:
    friend class Engine;
    friend class Transform;
    friend class ContentBuilder;
    void Attach(std::unique_ptr<Component> c);
    void UpdateActiveInHierarchy(bool parentActive);
    void Deliver(std::string_view operation, bool includeChildren);

    Engine* engine_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroying_ = false;
    bool persistent_ = false;  // survives scene loads
    bool built_ = false;       // lifecycle hooks run only once the whole template is built
    uint64_t scene_ = 0;       // the scene load that made it
    size_t ownerIndex_ = 0;    // index in the engine's object list
    uint64_t creationOrder_ = 0;
};

} // namespace rc
