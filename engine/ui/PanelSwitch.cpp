#include "engine/ui/PanelSwitch.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

namespace rc {

namespace {

void SetAll(const std::vector<Ref<GameObject>>& objects, bool active) {
    for (const auto& ref : objects)
        if (GameObject* go = ref.get()) go->SetActive(active);
}

} // namespace

void PanelSwitch::Show() { SetAll(show, true); }

void PanelSwitch::Hide() { SetAll(hide, false); }

void PanelSwitch::Switch() {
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
