/*
 * Registers the mask type by name, with no fields to set.
 */
#include "engine/ui/RectMask.h"

#include "engine/core/TypeRegistry.h"

namespace rc {

void RectMask::Register(TypeRegistry& types) { types.Add<RectMask>("RectMask"); }

} // namespace rc
