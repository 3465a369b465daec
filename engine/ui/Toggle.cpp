/*
 * Holds an on/off state and shows or hides the graphic to match; only SetIsOn runs the bound
 * actions.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/TypeRegistry.h"

namespace rc {

void Toggle::SetIsOn(bool on) {
    if (on == isOn) return;
    // The state and the graphic change before the actions run, so an operation that reads isOn
    // sees the new value.
    SetIsOnWithoutNotify(on);
    InvokeActions(onValueChanged);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn = on;
    SyncGraphic();
}

void Toggle::SyncGraphic() {
    // The layout pass calls this on every visit, so SetActive is called only on a real difference.
    if (GameObject* g = graphic.get(); g && g->activeSelf() != isOn) g->SetActive(isOn);
}

void Toggle::Register(TypeRegistry& types) {
    types.Add<Toggle>("Toggle")
        .Field("interactable", &Toggle::interactable)
        .Field("pressedColor", &Toggle::pressedColor)
        .Field("pressedScale", &Toggle::pressedScale, FieldRange::AtLeast(0))
        .Field("disabledColor", &Toggle::disabledColor)
        .Field("isOn", &Toggle::isOn)
        .Field("graphic", &Toggle::graphic)
        .Field("onValueChanged", &Toggle::onValueChanged);
}

} // namespace rc
