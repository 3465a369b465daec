#pragma once
#include "engine/ui/UiComponent.h"

namespace rc {

// Cuts everything under its object to its rectangle: only what lies inside is drawn, and only
// there does it take touches. A row of pages sliding inside a card shows inside the card alone,
// and a page off the card takes no taps. Masks inside masks cut to the part all of them share.
// The cut follows the drawn rectangle (a card growing in as its panel opens), touches the
// laid-out one, as everywhere else.
class RectMask : public UiComponent {
public:
    UiRole uiRole() const override { return UiRole::Mask; }

    static void Register(class TypeRegistry& types);
};

} // namespace rc
