/*
 * Stores the chosen level in the preferences and in PlayerHolder, and resets levelAfterWin to -1
 * so a value from an earlier run does not carry over.
 */
#include "game/progress/LevelButton.h"

#include "game/common/PlayerHolder.h"
#include "game/common/Prefs.h"
#include "game/progress/StoredKeys.h"

namespace game {

void LevelButton::SelectLevel() {
    Prefs(engine()).SetInt(StoredKeys::SelectedLevel, level);
    PlayerHolder::chosenLevel = level;
    PlayerHolder::levelAfterWin = -1;
}

void LevelButton::Register(rc::TypeRegistry& types) {
    types.Add<LevelButton>("LevelButton").Field("level", &LevelButton::level, rc::FieldRange::AtLeast(0)).Op("SelectLevel", &LevelButton::SelectLevel);
}

} // namespace game
