/*
 * Turns two lists of objects on and off, and registers the operations that bindings can call.
 */
#include "engine/ui/PanelSwitch.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/PanelTransition.h"

namespace rc {

namespace {

void SetAll(const std::vector<Ref<GameObject>>& objects, bool active) {
    // A reference that yields no object is skipped, and the rest of the list still runs.
    for (const auto& ref : objects)
        if (GameObject* go = ref.get()) go->SetActive(active);
}

} // namespace

void PanelSwitch::Show() { SetAll(show, true); }

// A panel with a transition plays its close before it goes.
void PanelSwitch::Hide() {
    for (const auto& ref : hide)
        if (GameObject* go = ref.get()) PanelTransition::Hide(*go);
}

void PanelSwitch::Switch() {
    // Hide may just start a close tween, so outgoing panels can still be fading when Show
    // activates the others.
    Hide();
    Show();
}

void PanelSwitch::Register(TypeRegistry& types) {
    types.Add<PanelSwitch>("PanelSwitch")
        .Field("show", &PanelSwitch::show)
        .Field("hide", &PanelSwitch::hide)
        .Op("Show", &PanelSwitch::Show)
        .Op("Hide", &PanelSwitch::Hide)
        .Op("Switch", &PanelSwitch::Switch);
}

} // namespace rc
