#pragma once
#include "engine/ui/UiComponent.h"

namespace rc {

// Something the UI draws (Image, Text). A raycast target takes the touches that land on it,
// so elements under it (and the game under the UI) do not get them.
class Graphic : public UiComponent {
public:
    UiRole uiRole() const override { return UiRole::Graphic; }
    bool raycastTarget = true;  // = true (Text: false, so labels over buttons do not block them)
    bool enabled = true;        // = true  false: neither drawn nor taking touches, its object's layout unchanged
};

} // namespace rc
