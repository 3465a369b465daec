/*
 * Keeps a game object's components, active state and named operations in step with the engine.
 * Attach gives a component its owner, type and table entry before any hook can run. SetActive
 * pushes a change down the tree through UpdateActiveInHierarchy, while SendMessage hands over to
 * Deliver, which walks components and then children.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"

namespace rc {

GameObject::GameObject(Engine& engine, std::string n) : name(std::move(n)), engine_(&engine), transform_(*this) {
    engine.objects().Add(*this);
    engine.objects().Add(transform_);
}

GameObject::~GameObject() {
    // Normally already unregistered by Engine::Destroy; this covers objects discarded unbuilt.
    for (auto& c : components_)
        if (c->table()) c->table()->Remove(*c);
    if (transform_.table()) transform_.table()->Remove(transform_);
    if (table()) table()->Remove(*this);
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    Component& ref = *c;
    ref.owner_ = this;
    // typeid on the reference yields the most derived class, so operations are looked up for the
    // real type.
    ref.type_ = engine_->types().Find(typeid(ref));
    engine_->objects().Add(ref);
    components_.push_back(std::move(c));
    auto* b = dynamic_cast<Behaviour*>(&ref);
    if (b) engine_->RegisterBehaviour(*b);
    ref.OnAttached();
    if (b && built_) engine_->RefreshRunnable(*b);
}

Component* GameObject::AddComponentByType(const TypeInfo& type) {
    if (!type.create) return nullptr;
    auto c = type.create();
    Component* raw = c.get();
    Attach(std::move(c));
    return raw;
}

void GameObject::SetActive(bool on) {
    if (!alive() || activeSelf_ == on) return;
    activeSelf_ = on;
    Transform* p = transform_.parent();
    // A root counts as having an active parent. Switching on a child of an inactive parent changes
    // only activeSelf_.
    UpdateActiveInHierarchy(!p || p->gameObject().activeInHierarchy());
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    bool now = parentActive && activeSelf_;
    // An unchanged result ends the descent, since children depend on this object only through that
    // flag.
    if (now == activeInHierarchy_ || destroying_) return;
    activeInHierarchy_ = now;
    if (TransformWatcher* w = transform_.watcher()) w->TransformChanged(transform_);
    // Index loops: a hook may add components or children while we walk.
    for (size_t i = 0; i < components_.size(); ++i)
        if (auto* b = dynamic_cast<Behaviour*>(components_[i].get()); b && b->alive()) engine_->RefreshRunnable(*b);
    // Walks a copy, because hooks run on the way down may change the child list.
    std::vector<Transform*> kids = transform_.children();
    for (Transform* t : kids)
        if (t->alive()) t->gameObject().UpdateActiveInHierarchy(activeInHierarchy_);
}

void GameObject::SendMessage(std::string_view operation, bool includeChildren) {
    if (engine_->reportsUnknownOperations() && !engine_->types().KnowsOperation(operation)) engine_->UnknownOperation(operation, *this);
    Deliver(operation, includeChildren);
}

bool GameObject::HasOperation(std::string_view operation) const {
    for (const auto& c : components_)
        if (c->alive() && c->typeInfo() && c->typeInfo()->FindOperation(operation)) return true;
    return false;
}

std::string GameObject::Path() const {
    std::string path = name;
    // Prepends one parent per step: "Resume", "PausePanel/Resume", "Canvas/PausePanel/Resume".
    for (const Transform* t = transform_.parent(); t; t = t->parent()) path = t->gameObject().name + "/" + path;
    return path;
}

void GameObject::Deliver(std::string_view operation, bool includeChildren) {
    if (!alive() || !activeInHierarchy_) return;
    // By index, with the size reread, as an operation may add components; those are reached in
    // this same pass.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (!c->alive() || !c->typeInfo()) continue;
        if (const Operation* op = c->typeInfo()->FindOperation(operation)) (*op)(*c);
        // An operation may destroy this object, and then its remaining components and children get
        // nothing.
        if (!alive()) return;
    }
    if (!includeChildren) return;
    // Handles rather than pointers: a child destroyed by an earlier sibling's operation reads none
    // and is skipped.
    std::vector<Ref<GameObject>> kids;
    for (Transform* t : transform_.children()) kids.emplace_back(&t->gameObject());
    for (auto& k : kids)
        if (k) k->Deliver(operation, true);
}

} // namespace rc
