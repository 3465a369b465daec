/*
 * Guards the click bindings behind the interactable flag and registers the fields, with
 * pressedScale held to zero or more.
 */
#include "engine/ui/Button.h"

#include "engine/core/TypeRegistry.h"

namespace rc {

void Button::Click() {
    // A click on a disabled button is dropped, not kept for later.
    if (interactable) InvokeActions(onClick);
}

void Button::Register(TypeRegistry& types) {
    types.Add<Button>("Button")
        .Field("interactable", &Button::interactable)
        .Field("pressedColor", &Button::pressedColor)
        .Field("pressedScale", &Button::pressedScale, FieldRange::AtLeast(0))
        .Field("disabledColor", &Button::disabledColor)
        .Field("onClick", &Button::onClick);
}

} // namespace rc
