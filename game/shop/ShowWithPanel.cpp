/*
 * Registers the component's two object lists by name with the type registry.
 */
#include "game/shop/ShowWithPanel.h"

namespace game {

void ShowWithPanel::Register(rc::TypeRegistry& types) {
    types.Add<ShowWithPanel>("ShowWithPanel").Field("objects", &ShowWithPanel::objects).Field("hidden", &ShowWithPanel::hidden);
}

} // namespace game
