/*
 * Hands out table slots and takes them back, reusing the most recently freed index first. Raising
 * the generation on removal is what separates an old id from the slot's next owner.
 */
#include "engine/core/Object.h"

namespace rc {

void ObjectTable::Add(Object& o) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.push_back({});
        // Every slot may come free at once; room for that now keeps Remove from allocating.
        if (free_.capacity() < slots_.capacity()) free_.reserve(slots_.capacity());
    }
    RC_ASSERT(o.table_ == nullptr, "an object was added to a table twice");
    RC_ASSERT(slots_[index].object == nullptr, "a free table slot still holds an object");
    slots_[index].object = &o;
    o.table_ = this;
    o.id_ = {index, slots_[index].generation};
}

void ObjectTable::Remove(Object& o) {
    RC_ASSERT(o.table_ != nullptr, "an object's table slot was removed twice");
    RC_ASSERT(o.table_ == nullptr || o.table_ == this, "an object was removed from a table it is not in");
    // Past the asserts, a second removal must change nothing: pushing the index twice would give
    // two objects one slot.
    if (o.table_ != this) return;
    Slot& s = slots_[o.id_.index];
    RC_ASSERT(s.object == &o, "a table slot holds another object than the one removed");
    s.object = nullptr;
    // An id {3, 1} stops matching once slot 3 moves to generation 2, whoever takes the slot next.
    ++s.generation;
    if (s.generation == 0) s.generation = 1;  // 0 is reserved for "none"
    free_.push_back(o.id_.index);
    o.table_ = nullptr;
}

} // namespace rc
