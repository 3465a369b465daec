/*
 * Builds the game's side of the engine's two lookup tables: the type registry, through which
 * content names behaviours, and the resource store, which needs to know how to load the game's own
 * assets. Nothing is described here directly. Each class lists its own fields and operations in a
 * static Register function, and this code passes the one registry to them in turn, so a change to
 * a class's content interface is made beside that class.
 */
#include "game/GameTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/ads/ADManager.h"
#include "game/ads/HandOverBar.h"
#include "game/ads/RewardedOffer.h"
#include "game/ads/TestAds.h"
#include "game/ads/recbanner.h"
#include "game/effects/CoinAnimationGamePlay.h"
#include "game/effects/CoinAnimationNew.h"
#include "game/effects/CoinAnimationUi.h"
#include "game/effects/EffectsTypes.h"
#include "game/effects/NewCoinAnim.h"
#include "game/play/CameraController.h"
#include "game/play/CheckPoint.h"
#include "game/play/GameManager.h"
#include "game/play/GamePlayPanel.h"
#include "game/play/JumpButton.h"
#include "game/play/LevelReference.h"
#include "game/play/NewTouchInputs.h"
#include "game/play/CoinsColliderCheck.h"
#include "game/play/CoinsSpawner.h"
#include "game/play/KillCoin.h"
#include "game/play/Magnet.h"
#include "game/play/PickUp.h"
#include "game/play/TriiggerEvent.h"
#include "game/play/PlayerContrtoller.h"
#include "game/progress/AppLinks.h"
#include "game/progress/BackKeyHandler.h"
#include "game/progress/InternetAvailabilityCheck.h"
#include "game/progress/MainMenuScript.h"
#include "game/progress/RateShareMore.h"
#include "game/play/LivesCounter.h"
#include "game/play/PrototypeTypes.h"
#include "game/scenery/SceneryTypes.h"
#include "game/sound/NewVolumerControllers.h"
#include "game/shop/NoBalls.h"
#include "game/shop/OutOfCoins.h"
#include "game/shop/ShowWithPanel.h"
#include "game/shop/ballSelection.h"
#include "game/sound/VolumerControllers.h"
#include "game/effects/WorldPointLabel.h"
#include "game/effects/lerpPickupText.h"
#include "game/progress/LevelButton.h"
#include "game/progress/PageSwiper.h"
#include "game/progress/lvlLocUnlock.h"

namespace game {

// A new behaviour needs its include above and its call here, unless one of the three group
// functions (scenery, prototype and effects) takes it in. What a call adds can be seen in
// ADManager::Register: a content name for the class, then its fields and operations by name. The
// registry is borrowed for the length of the call.
void RegisterGameTypes(rc::TypeRegistry& types) {
    GameManager::Register(types);
    LivesCounter::Register(types);
    LevelReference::Register(types);
    NewVolumerControllers::Register(types);
    VolumerControllers::Register(types);
    NewTouchInputs::Register(types);
    JumpButton::Register(types);
    CameraController::Register(types);
    CheckPoint::Register(types);
    PlayerContrtoller::Register(types);
    GamePlayPanel::Register(types);
    CoinAnimationGamePlay::Register(types);
    PickUp::Register(types);
    Magnet::Register(types);
    TriiggerEvent::Register(types);
    CoinsColliderCheck::Register(types);
    CoinAnimationNew::Register(types);
    NewCoinAnim::Register(types);
    CoinAnimationUi::Register(types);
    KillCoin::Register(types);
    CoinsSpawner::Register(types);
    ADManager::Register(types);
    recbanner::Register(types);
    TestAds::Register(types);
    RewardedOffer::Register(types);
    HandOverBar::Register(types);
    ballSelection::Register(types);
    OutOfCoins::Register(types);
    NoBalls::Register(types);
    ShowWithPanel::Register(types);
    MainMenuScript::Register(types);
    InternetAvailabilityCheck::Register(types);
    RateShareMore::Register(types);
    BackKeyHandler::Register(types);
    RegisterSceneryTypes(types);
    RegisterPrototypeTypes(types);
    lvlLocUnlock::Register(types);
    LevelButton::Register(types);
    PageSwiper::Register(types);
    lerpPickupText::Register(types);
    WorldPointLabel::Register(types);
    RegisterEffectsTypes(types);
}

// AppLinks is loaded as an asset and not placed on an object as a behaviour, so it hands over a
// loader here and has no line in the list above. A further settings asset would add its own loader
// to this body.
void RegisterGameResources(rc::Resources& resources) { AppLinks::RegisterLoader(resources); }

} // namespace game
