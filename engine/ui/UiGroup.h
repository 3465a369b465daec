#pragma once
#include "engine/ui/UiComponent.h"

namespace rc {

// Fades, scales and blocks a whole subtree at once: what a panel's open and close transitions
// drive (PanelTransition).
class UiGroup : public UiComponent {
public:
    UiRole uiRole() const override { return UiRole::Group; }
    float alpha = 1;            // = 1     // multiplies the opacity of everything drawn under it
    // Drawn only: touches meet the laid-out size, so a tap during an opening lands where the
    // settled panel puts its controls.
    float scale = 1;            // = 1     // drawn size about its pivot
    bool interactable = true;   // = true  // false: nothing under it takes touches or presses

    static void Register(class TypeRegistry& types);
};

} // namespace rc
