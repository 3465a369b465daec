/*
 * Turns the scene's binding lists and health labels into listeners at Awake, with this hub as
 * their owner key. An empty list adds no listener, so raising its event costs nothing extra.
 */
#include "game/play/GM.h"

#include "game/play/UIManager.h"

namespace game {

void GM::Awake() {
    Main = this;
    if (!onPlayerDeath.empty()) OnPlayerDeath.AddListener(this, [this] { rc::InvokeActions(onPlayerDeath); });
    if (!onTestEvent.empty()) testEvent.AddListener(this, [this] { rc::InvokeActions(onTestEvent); });
    for (auto& label : healthLabels)
        OnHealthChange.AddListener(this, [ref = label](int32_t health) {
            // The label is tested at each raise, so an unset one is skipped.
            if (ref) ref->SetPlayerHealth(health);
        });
}

void GM::Register(rc::TypeRegistry& types) {
    types.Add<GM>("GM").Field("onPlayerDeath", &GM::onPlayerDeath).Field("onTestEvent", &GM::onTestEvent).Field("healthLabels", &GM::healthLabels);
}

} // namespace game
