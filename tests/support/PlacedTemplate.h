#pragma once
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/play/GameManager.h"

namespace rc::test {

// In the shipped gameplay scene: puts the named level template ("Level3") in place of the one
// the manager drew, as the manager places it, and returns it (null when it cannot be built).
inline GameObject* PlaceTemplate(Engine& e, const std::string& level) {
    GameObject* holder = e.FindPath("GameManager");
    auto* gm = holder ? holder->GetComponent<game::GameManager>() : nullptr;
    if (!gm || !gm->currentlvl) return nullptr;
    e.Destroy(gm->currentlvl.get());
    e.Frame(1.0 / 60);
    gm->currentlvl = e.Instantiate("Levels/" + level, gm->position.get());
    e.Frame(1.0 / 60);
    return gm->currentlvl.get();
}

} // namespace rc::test
