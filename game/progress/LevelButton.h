#pragma once
#include "engine/core/Core.h"

namespace game {

// On a level-select button: pressing it selects its level and chooses that level's course for
// the next gameplay run (the button's binding then starts the run through the menu's loading
// screen).
class LevelButton : public rc::Behaviour {
public:
    int level = 0;  // = 0  the button's index in the level select, as in "Level" + index

    void SelectLevel();

    static void Register(rc::TypeRegistry& types);
};

} // namespace game
