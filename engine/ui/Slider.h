#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiAction.h"

namespace rc {

class RectTransform;

// A horizontal slider, minimum at the left. Touching or dragging it sets the value from the
// touch's place across its rectangle. Code reads `value` (bound operations read it from the
// Slider they reference) and sets it with SetValue.
class Slider : public Selectable {
public:
    UiRole uiRole() const override { return UiRole::Slider; }
    float minValue = 0;                    // = 0
    float maxValue = 1;                    // = 1
    float value = 0;                       // = 0
    bool wholeNumbers = false;             // = false  // values rounded to integers
    Ref<RectTransform> fillRect;           // = none   // stretched from the left to the value
    Ref<RectTransform> handleRect;         // = none   // placed at the value
    std::vector<UiAction> onValueChanged;  // = none   // after every change by SetValue

    void SetValue(float v);  // clamped (and rounded); notifies when it changes
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;  // 0..1 between min and max
    void SetNormalizedValue(float t);
    float Constrain(float v) const;
    // Moves the fill and handle anchors to the value (the layout pass calls it).
    void UpdateVisuals();

    static void Register(class TypeRegistry& types);
};

} // namespace rc
