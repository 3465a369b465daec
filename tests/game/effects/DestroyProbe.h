#pragma once
#include "engine/core/Core.h"

namespace rc::test {

// What a DestroyProbe saw; kept outside the object so it can be read once the object is gone.
struct DestroyRecord {
    int destroys = 0;
    Vec3 lastPosition{0};
};

// Records how often its object was destroyed and where it was then: the last step of an
// animation cannot be read off an object that is already gone.
class DestroyProbe : public Behaviour {
public:
    DestroyRecord* record = nullptr;
    void OnDestroy() override {
        if (!record) return;
        ++record->destroys;
        record->lastPosition = transform().position();
    }
    static DestroyProbe* On(GameObject& go, DestroyRecord& r) {
        auto* p = go.AddComponent<DestroyProbe>();
        p->record = &r;
        return p;
    }
};

} // namespace rc::test
