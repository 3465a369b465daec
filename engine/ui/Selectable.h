#pragma once
#include "engine/ui/UiComponent.h"

namespace rc {

// A control that takes touches (Button, Toggle, Slider, DragHandler). A control's own
// rectangle takes touches even without an Image; a touch that lands on a child element goes
// to the nearest control above it.
class Selectable : public UiComponent {
public:
    UiRole uiRole() const override { return UiRole::Control; }
    bool interactable = true;  // = true  // false: touches and presses do nothing
};

} // namespace rc
