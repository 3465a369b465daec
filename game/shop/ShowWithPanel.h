#pragma once
#include <vector>

#include "engine/core/Core.h"

namespace game {

// Keeps objects outside a canvas panel (the shop's 3D carousel) shown exactly while the panel
// is: whatever opens or closes the panel opens or closes them too.
class ShowWithPanel : public rc::Behaviour {
public:
    std::vector<rc::Ref<rc::GameObject>> objects;  // = none  shown with this object, hidden with it

    void OnEnable() override { Set(true); }
    void OnDisable() override { Set(false); }

    static void Register(rc::TypeRegistry& types);

private:
    void Set(bool on) {
        for (const auto& go : objects)
            if (go) go->SetActive(on);
    }
};

} // namespace game
