#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiAction.h"

namespace rc {

// An on/off switch. `graphic` (a check mark) is shown while on; the layout pass keeps it in
// step when code writes isOn directly.
class Toggle : public Selectable {
public:
    UiRole uiRole() const override { return UiRole::Toggle; }
    bool isOn = false;                     // = false
    Ref<GameObject> graphic;               // = none  // shown while on
    std::vector<UiAction> onValueChanged;  // = none  // after every change of isOn by SetIsOn

    void SetIsOn(bool on);               // notifies when it changes
    void SetIsOnWithoutNotify(bool on);
    void SyncGraphic();

    static void Register(class TypeRegistry& types);
};

} // namespace rc
