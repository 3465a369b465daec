#pragma once
#include <cstdint>
#include <cstddef>
#include <type_traits>
#include <vector>

#include "engine/core/Assert.h"

namespace rc {

// A generational id: the slot index and the generation the slot had when the object took it.
struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 = none
    bool operator==(const ObjectId&) const = default;
};

class ObjectTable;

// Base of everything a handle can point at (game objects, transforms, components).
class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    ObjectId id() const { return id_; }
    ObjectTable* table() const { return table_; }
    // False once destroyed (even before the memory goes at the end of the frame).
    bool alive() const { return table_ != nullptr; }

private:
    friend class ObjectTable;
    ObjectTable* table_ = nullptr;
    ObjectId id_{};
};

// Slot map from ids to live objects; a destroyed object's slot gets a new generation, so old
// handles read as none instead of dangling.
class ObjectTable {
public:
    void Add(Object& o);
    void Remove(Object& o);
    Object* Lookup(ObjectId id) const {
        if (id.index >= slots_.size()) return nullptr;
        const Slot& s = slots_[id.index];
        return s.generation == id.generation ? s.object : nullptr;
    }
    size_t LiveCount() const { return slots_.size() - free_.size(); }

private:
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;
    };
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
};

// A handle to an object of type T. Reads as none once the object is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) {
        if (p && p->alive()) {
            table_ = p->table();
            id_ = p->id();
        }
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    T* get() const { return table_ ? static_cast<T*>(table_->Lookup(id_)) : nullptr; }
    T* operator->() const {
        T* p = get();
        RC_ASSERT(p, "a handle that reads none was dereferenced");
        return p;
    }
    T& operator*() const {
        T* p = get();
        RC_ASSERT(p, "a handle that reads none was dereferenced");
        return *p;
    }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { *this = Ref(); }

private:
    ObjectTable* table_ = nullptr;
    ObjectId id_{};
};

} // namespace rc
