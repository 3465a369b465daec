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
    }
    slots_[index].object = &o;
    o.table_ = this;
    o.id_ = {index, slots_[index].generation};
}

void ObjectTable::Remove(Object& o) {
    if (o.table_ != this) return;
    Slot& s = slots_[o.id_.index];
    s.object = nullptr;
    ++s.generation;
    if (s.generation == 0) s.generation = 1;  // 0 is reserved for "none"
    free_.push_back(o.id_.index);
    o.table_ = nullptr;
}

} // namespace rc
