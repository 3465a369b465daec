#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Core.h"

namespace game {

// Shows the shop's chosen ball on the menu's turntable. The choice is read when the menu
// starts and again each time the last panel that covers the turntable (the shop) closes, so a
// ball bought in the shop is on the turntable when the player returns to the main screen.
// While a covering panel is open the spinner is hidden, so it neither shows through the panel
// nor turns with the panel's drags.
class TurntableBall : public rc::Behaviour {
public:
    std::vector<std::shared_ptr<const rc::Prefab>> Balls;  // = none  ball templates by shop index
    std::vector<rc::Ref<rc::GameObject>> coveredBy;        // = none  panels that hide the turntable while open
    rc::Ref<rc::Transform> spinner;                        // = this  where the ball is placed (it carries the turning)

    void Start() override;
    void Update() override;

    int shown() const { return shown_; }  // index of the ball on the turntable; -1 before any

    static void Register(rc::TypeRegistry& types);

private:
    bool Covered() const;
    void Cover(bool covered);
    void ShowChosen();
    int Chosen();
    rc::Transform& Holder() { return spinner ? *spinner : transform(); }

    rc::Ref<rc::GameObject> ball_;
    int shown_ = -1;
    bool covered_ = false;
    std::optional<int32_t> reported_;  // the damaged stored choice already named in an error line
};

} // namespace game
