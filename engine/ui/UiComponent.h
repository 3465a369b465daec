#pragma once
#include "engine/core/Component.h"

namespace rc {

// What a UI component is to the layout pass, so the pass tells them apart with one cast per
// component instead of one per kind (the casts were most of its cost).
enum class UiRole { Rect, Graphic, Control, Toggle, Slider, Group, Mask };

// Base of the UI layer's components.
class UiComponent : public Component {
public:
    virtual UiRole uiRole() const = 0;
};

} // namespace rc
