#pragma once
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/ui/Button.h"

namespace game {

class Prefs;

// The level select's buttons: each one's look and whether it can be pressed, from the lock
// states stored as "Level" + index (0 locked, 1 unlocked, 2 completed); the button at the stored
// "SelectedLevel" is drawn as selected. Fills the states on the first run and records the
// completion of the selected level when "_levelCompleted" reads 1.
class lvlLocUnlock : public rc::Behaviour {
public:
    static inline rc::Ref<lvlLocUnlock> instance;  // the one live level select

    static constexpr int kLocked = 0, kUnlocked = 1, kCompleted = 2;

    std::vector<rc::Ref<rc::Button>> levelButons;  // the level buttons; the index is the level index of the keys
    std::string lvlLocked;                         // = ""  state image sprites (resource paths)
    std::string lvlUnlocked;
    std::string lvlSelected;
    std::string lvlCompleted;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void lockLevels();      // first-run fill, then draws every button
    void completedLevel();  // records the completion of the selected level

    // Level + s completed, the next one unlocked unless it already is, the flag cleared.
    static void RecordCompletion(Prefs& prefs, int level);
    // A win of `level`: it becomes the selected level with its completion pending, for the level
    // select to record. A completion still pending from an earlier win is recorded first, so two
    // wins in a row without a visit to the menu both count.
    static void RecordWin(Prefs& prefs, int level);

    static void Register(rc::TypeRegistry& types);

private:
    void DrawButtons();
    void Draw(rc::Button& button, const std::string& image, bool open);
};

} // namespace game
