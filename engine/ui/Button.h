#pragma once
#include <vector>

#include "engine/ui/Selectable.h"
#include "engine/ui/UiAction.h"

namespace rc {

// Runs its bindings when pressed and released over it (or by UiSystem::Press).
class Button : public Selectable {
public:
    std::vector<UiAction> onClick;  // = none

    void Click();  // runs onClick if interactable

    static void Register(class TypeRegistry& types);
};

} // namespace rc
