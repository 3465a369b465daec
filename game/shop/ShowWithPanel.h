#pragma once
#include <vector>

#include "engine/core/Core.h"

namespace game {

// Ties objects outside a canvas panel to the panel: `objects` (the shop's 3D carousel) show
// exactly while the panel does, and `hidden` (an overlay the panel replaces, such as the
// menu's coin label) are hidden while it shows and shown again when it closes.
class ShowWithPanel : public rc::Behaviour {
public:
    std::vector<rc::Ref<rc::GameObject>> objects;  // = none  shown with this object, hidden with it
    std::vector<rc::Ref<rc::GameObject>> hidden;   // = none  hidden with this object, shown without it

    void OnEnable() override { Set(true); }
    void OnDisable() override { Set(false); }

    static void Register(rc::TypeRegistry& types);

private:
    void Set(bool on) {
        for (const auto& go : objects)
            if (go) go->SetActive(on);
        for (const auto& go : hidden)
            if (go) go->SetActive(!on);
    }
};

} // namespace game
