#include "engine/ui/Text.h"

#include "engine/core/TypeRegistry.h"

namespace rc {

void Text::Register(TypeRegistry& types) {
    types.Add<Text>("Text").Field("text", &Text::text).Field("color", &Text::color).Field("fontSize", &Text::fontSize).Field("richText", &Text::richText);
}

} // namespace rc
