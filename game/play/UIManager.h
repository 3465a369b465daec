#pragma once
#include "engine/core/Core.h"
#include "engine/ui/Text.h"

namespace game {

// Shows the prototype player's health; told by the hub's OnHealthChange.
class UIManager : public rc::Behaviour {
public:
    rc::Ref<rc::GameObject> gameOverText;  // = none  shown by the scene's death listeners, not by code
    rc::Ref<rc::Text> playerHealth;        // = none  the health label

    void SetPlayerHealth(int32_t health) {
        if (playerHealth) playerHealth->text = std::to_string(health);
    }
    static void Register(rc::TypeRegistry& types) {
        types.Add<UIManager>("UIManager").Field("gameOverText", &UIManager::gameOverText).Field("playerHealth", &UIManager::playerHealth);
    }
};

} // namespace game
