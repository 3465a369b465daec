#pragma once
#include <vector>

#include "engine/core/Core.h"
#include "engine/ui/UiAction.h"
#include "game/play/HubEvent.h"

namespace game {

class UIManager;

// The event hub of the prototype rig: its pieces reach one another only through these events.
// Scene listeners: bindings run on a death or each test event, labels told each health change.
class GM : public rc::Behaviour {
public:
    using Vector3Event = HubEvent<rc::Vec3>;
    using IntEvent = HubEvent<int32_t>;

    static inline rc::Ref<GM> Main;

    HubEvent<> OnPlayerDeath;
    HubEvent<> testEvent;
    Vector3Event MovementEvent;
    IntEvent OnHealthChange;

    std::vector<rc::UiAction> onPlayerDeath;       // = none  run when OnPlayerDeath is raised
    std::vector<rc::UiAction> onTestEvent;         // = none  run when testEvent is raised
    std::vector<rc::Ref<UIManager>> healthLabels;  // = none  told each OnHealthChange (SetPlayerHealth)

    void Awake() override;
    void OnDestroy() override {
        if (Main.get() == this) Main = nullptr;
    }

    static void Register(rc::TypeRegistry& types);
};

} // namespace game
