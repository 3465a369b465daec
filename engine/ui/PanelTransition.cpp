/*
 * Drives a panel's opening and closing through one number, openness, which Apply turns into the
 * panel's alpha and the card's scale. OnEnable tweens it up to 1 and Close tweens it down to 0,
 * then deactivates the object. OnDisable resets everything to the open look, whichever way the
 * panel went inactive.
 */
#include "engine/ui/PanelTransition.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UiGroup.h"

namespace rc {

UiGroup& PanelTransition::GroupOn(GameObject& go) {
    if (auto* g = go.GetComponent<UiGroup>()) return *g;
    return *go.AddComponent<UiGroup>();
}

void PanelTransition::Awake() {
    // With no card set, both pointers end up on the same group, which works because the fade and
    // the growth write different fields.
    fade_ = &GroupOn(gameObject());
    GameObject* scaled = card.get();
    grow_ = &GroupOn(scaled ? *scaled : gameObject());
}

void PanelTransition::Apply(float openness) {
    openness_ = openness;
    if (fade_) fade_->alpha = std::clamp(openness, 0.f, 1.f);
    // OutBack overshoots a little past full size, which reads as the card popping open.
    if (grow_) grow_->scale = fromScale + (1 - fromScale) * Evaluate(closing_ ? Ease::InQuad : Ease::OutBack, openness);
}

void PanelTransition::Stop() {
    if (tween_)
        if (auto* tweens = engine().Service<TweenSystem>()) tweens->Cancel(tween_);
    // Zero means no tween is running.
    tween_ = 0;
}

void PanelTransition::OnEnable() {
    Stop();
    // Reset before Apply, which picks its curve by this flag.
    closing_ = false;
    if (fade_) fade_->interactable = true;
    auto* tweens = engine().Service<TweenSystem>();
    if (!tweens || seconds <= 0) {
        Apply(1);
        return;
    }
    // Puts the panel in its closed look at once, without waiting for the tween's first step.
    Apply(0);
    tween_ = tweens->ValueTo(0, 1, seconds, Ease::Linear, [this](float t) { Apply(t); }, [this] { tween_ = 0; },
                             TweenOptions{.realTime = true, .link = Ref<GameObject>(&gameObject())});
}

void PanelTransition::Close() {
    // A repeated call must not restart the close.
    if (closing_) return;
    auto* tweens = engine().Service<TweenSystem>();
    if (!gameObject().activeInHierarchy() || !tweens || seconds <= 0) {
        gameObject().SetActive(false);
        return;
    }
    Stop();
    closing_ = true;
    if (fade_) fade_->interactable = false;
    // From wherever an opening got to, so closing at once after opening does not jump.
    const float from = openness_;
    // The time shrinks with the distance left: an opening caught at 0.5 of 0.18 seconds closes in
    // 0.09.
    tween_ = tweens->ValueTo(from, 0, seconds * from, Ease::Linear, [this](float t) { Apply(t); },
                             [this] {
                                 // Cleared before deactivating, so the Stop in OnDisable finds no
                                 // finished tween to cancel.
                                 tween_ = 0;
                                 gameObject().SetActive(false);
                             },
                             TweenOptions{.realTime = true, .link = Ref<GameObject>(&gameObject())});
}

// Whoever deactivates the panel (a close, or code setting it inactive) leaves it ready to open again.
void PanelTransition::OnDisable() {
    Stop();
    closing_ = false;
    Apply(1);
    if (fade_) fade_->interactable = true;
}

// The tween callbacks capture this object, so they must not outlive it.
void PanelTransition::OnDestroy() { Stop(); }

void PanelTransition::Hide(GameObject& panel) {
    // A disabled transition is passed over and the panel goes inactive at once.
    if (auto* t = panel.GetComponent<PanelTransition>(); t && t->isActiveAndEnabled())
        t->Close();
    else
        panel.SetActive(false);
}

void PanelTransition::Register(TypeRegistry& types) {
    types.Add<PanelTransition>("PanelTransition")
        .Field("seconds", &PanelTransition::seconds, FieldRange::AtLeast(0))
        .Field("fromScale", &PanelTransition::fromScale, FieldRange::AtLeast(0))
        .Field("card", &PanelTransition::card)
        .Op("Close", &PanelTransition::Close);
}

} // namespace rc
