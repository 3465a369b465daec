#pragma once
#include "engine/anim/TweenSystem.h"
#include "engine/core/Behaviour.h"

namespace rc {

class TypeRegistry;
class UiGroup;

// A panel that opens and closes with a short tween on real time (so a pause panel animates
// while game time is stopped): each time its object is activated, it fades in and its card
// grows from fromScale to full size; Close fades it out and shrinks the card, then deactivates
// the object. A closing panel takes no touches or presses. The scale is drawn only, so taps
// meet the settled layout even mid-tween. Without a tween service (or with seconds 0) it opens
// and closes at once.
class PanelTransition : public Behaviour {
public:
    float seconds = 0.18f;     // = 0.18  // real seconds of each tween
    float fromScale = 0.9f;    // = 0.9   // the card's drawn size when closed
    Ref<GameObject> card;      // = none  // what scales (a card on a dimmed backdrop); none: the panel itself

    void Close();
    bool closing() const { return closing_; }
    // Closes a panel through its transition where it has one, else deactivates it at once.
    static void Hide(GameObject& panel);

    static void Register(TypeRegistry& types);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Apply(float openness);  // 0 closed .. 1 open
    void Stop();
    UiGroup& GroupOn(GameObject& go);

    UiGroup* fade_ = nullptr;   // on the panel
    UiGroup* grow_ = nullptr;   // on the card
    TweenId tween_ = 0;
    float openness_ = 1;
    bool closing_ = false;
};

} // namespace rc
