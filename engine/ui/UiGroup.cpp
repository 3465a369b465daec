/*
 * Registers the group's fields with their ranges, so that content can set opacity, scale and
 * blocking for a subtree.
 */
#include "engine/ui/UiGroup.h"

#include "engine/core/TypeRegistry.h"

namespace rc {

void UiGroup::Register(TypeRegistry& types) {
    types.Add<UiGroup>("UiGroup")
        .Field("alpha", &UiGroup::alpha, FieldRange::Between(0, 1))
        .Field("scale", &UiGroup::scale, FieldRange::AtLeast(0))
        .Field("interactable", &UiGroup::interactable);
}

} // namespace rc
