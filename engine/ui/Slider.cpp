/*
 * Keeps a slider's value within its bounds and turns it into anchor positions for the fill and the
 * handle. Both value setters go through Constrain and then UpdateVisuals, but only SetValue
 * compares old with new and runs the bound actions.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

namespace rc {

float Slider::Constrain(float v) const {
    // Bounds given in reverse are put in order first, because std::clamp is undefined when the low
    // bound exceeds the high one.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // A NaN would pass through std::clamp unchanged, so it becomes the lower bound.
    if (std::isnan(v)) v = lo;
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v) {
    float before = value;
    SetValueWithoutNotify(v);
    if (value != before) InvokeActions(onValueChanged);
}

void Slider::SetValueWithoutNotify(float v) {
    value = Constrain(v);
    UpdateVisuals();
}

float Slider::normalizedValue() const {
    // Equal bounds would divide by zero below.
    if (maxValue == minValue) return 0;
    // Constrains again because value is a public field that code can write directly. Reversed
    // bounds run backwards: from 10 to 0, a value of 7.5 gives (7.5 - 10) / (0 - 10) = 0.25.
    return std::clamp((Constrain(value) - minValue) / (maxValue - minValue), 0.f, 1.f);
}

void Slider::SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * std::clamp(t, 0.f, 1.f)); }

void Slider::UpdateVisuals() {
    float t = normalizedValue();
    if (RectTransform* f = fillRect.get()) f->anchorMax.x = t;
    if (RectTransform* h = handleRect.get()) h->anchorMin.x = h->anchorMax.x = t;
}

void Slider::Register(TypeRegistry& types) {
    types.Add<Slider>("Slider")
        .Field("interactable", &Slider::interactable)
        .Field("pressedColor", &Slider::pressedColor)
        .Field("pressedScale", &Slider::pressedScale, FieldRange::AtLeast(0))
        .Field("disabledColor", &Slider::disabledColor)
        .Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("value", &Slider::value)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Field("onValueChanged", &Slider::onValueChanged);
}

} // namespace rc
