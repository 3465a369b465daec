/*
 * Each frame the axes go into movement and out through a hub, the assigned one before GM::Main.
 * Without input or hub the frame is skipped and movement keeps its last value.
 */
#include "game/play/InputManager.h"

#include "engine/input/Input.h"
#include "game/play/GM.h"

namespace game {

void InputManager::Update() {
    auto* input = engine().Service<rc::Input>();
    GM* hub = gameManager ? gameManager.get() : GM::Main.get();
    if (!input || !hub) return;
    movement = rc::Vec3(input->GetAxis("Horizontal"), 0, input->GetAxis("Vertical"));
    hub->testEvent.Invoke();
    if (glm::length(movement) > 0) hub->MovementEvent.Invoke(movement);
}

void InputManager::Register(rc::TypeRegistry& types) { types.Add<InputManager>("InputManager").Field("gameManager", &InputManager::gameManager); }

} // namespace game
