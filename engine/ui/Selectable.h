#pragma once
#include "engine/core/MathTypes.h"
#include "engine/ui/UiComponent.h"

namespace rc {

// A control that takes touches (Button, Toggle, Slider, DragHandler). A control's own
// rectangle takes touches even without an Image; a touch that lands on a child element goes
// to the nearest control above it.
//
// Buttons, toggles and sliders show their state: while a finger that went down on one stays
// over it, everything drawn under its object is tinted by pressedColor and drawn at
// pressedScale about its pivot; while it is not interactable, tinted by disabledColor. Only the
// drawing changes: touches still meet the laid-out rectangle, so a press never slips off the
// edge of its own shrunken button.
class Selectable : public UiComponent {
public:
    UiRole uiRole() const override { return UiRole::Control; }
    bool interactable = true;                     // = true   // false: touches and presses do nothing
    Color pressedColor{0.82f, 0.82f, 0.82f, 1};   // = light grey  // multiplies the colours under it while held
    float pressedScale = 0.95f;                   // = 0.95   // drawn size while held
    Color disabledColor{0.7f, 0.7f, 0.7f, 0.6f};  // = grey, 60 %  // multiplies the colours under it while not interactable
    // False for a control that is a surface to drag on rather than a thing to press.
    virtual bool showsState() const { return true; }
};

} // namespace rc
