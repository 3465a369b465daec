/*
 * Ties the large banner to the enabled state of its object; without an ad manager both calls do
 * nothing.
 */
#include "game/ads/recbanner.h"

#include "game/ads/ADManager.h"

namespace game {

void recbanner::OnEnable() {
    if (ADManager* ads = ADManager::Instance(engine())) ads->ShowAdmobRECBanner();
}

void recbanner::OnDisable() {
    if (ADManager* ads = ADManager::Instance(engine())) ads->HideAdmobRECBanner();
}

void recbanner::Register(rc::TypeRegistry& types) { types.Add<recbanner>("recbanner"); }

} // namespace game
