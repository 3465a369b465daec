/*
 * Each frame turns two answers of the ad manager into visuals: whether the consent form is up
 * switches the listed objects, and the share of the hand-over becomes the fill's x scale. Without
 * a manager the objects are shown and the bar rests at minimumShare.
 */
#include "game/ads/HandOverBar.h"

#include <algorithm>

#include "game/ads/ADManager.h"

namespace game {

void HandOverBar::Update() {
    ADManager* ads = ADManager::Instance(engine());
    const bool asking = ads && ads->ConsentFormShowing();
    for (const auto& object : hideWhileAsking)
        if (object && object->activeSelf() == asking) object->SetActive(!asking);
    if (!fill) return;
    const float share = std::max(ads ? ads->HandOverShare() : 0.f, minimumShare);
    rc::Vec3 scale = fill->transform().localScale();
    scale.x = std::min(share, 1.f);
    fill->transform().SetLocalScale(scale);
}

void HandOverBar::Register(rc::TypeRegistry& types) {
    types.Add<HandOverBar>("HandOverBar")
        .Field("fill", &HandOverBar::fill)
        .Field("hideWhileAsking", &HandOverBar::hideWhileAsking)
        .Field("minimumShare", &HandOverBar::minimumShare, rc::FieldRange::Between(0, 1));
}

} // namespace game
