/*
 * Passes a test panel's start and its two operations straight on to the ad manager, and does
 * nothing where the run has none.
 */
#include "game/ads/TestAds.h"

#include "game/ads/ADManager.h"

namespace game {

void TestAds::Start() {
    if (ADManager* ads = ADManager::Instance(engine())) ads->ShowAdmobSmallBanner();
}

void TestAds::showad() {
    if (ADManager* ads = ADManager::Instance(engine())) ads->ShowAdMOBINTERRIAL();
}

void TestAds::ResetConsent() {
    if (ADManager* ads = ADManager::Instance(engine())) ads->ResetConsent();
}

void TestAds::Register(rc::TypeRegistry& types) {
    types.Add<TestAds>("TestAds").Op("showad", &TestAds::showad).Op("ResetConsent", &TestAds::ResetConsent);
}

} // namespace game
