#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Core.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Text.h"
#include "game/progress/AppLinks.h"

namespace game {

// The main menu's controller: the coin balance, play through the loading screen, the quit
// confirmation, the store and privacy links, the menu's coin reward and the button sounds.
class MainMenuScript : public rc::Behaviour {
public:
    static inline rc::Ref<MainMenuScript> instance;  // the current menu's controller, from its start

    rc::Ref<rc::GameObject> allButtons;         // = none  the main buttons group
    rc::Ref<rc::GameObject> Exitpanel;          // = none  quit confirmation with Yes and No
    rc::Ref<rc::GameObject> Loadingpanel;       // = none  shown while the gameplay scene loads
    rc::Ref<rc::Text> TotalCoins;               // = none  the balance; its Animator has the trigger "NoCoinAnim"
    rc::Ref<rc::GameObject> DisableMultiTouch;  // = none  a blocker shown until MultiTouchInvoke
    std::shared_ptr<const AppLinks> links;      // = none  store page and privacy policy ("Settings/App")
    std::shared_ptr<rc::AsyncOperation> operation;  // the load in progress; cleared when it completes

    static constexpr float kLoadDelaySeconds = 5;  // the loading screen's wait before the load starts
    static constexpr int32_t kMenuReward = 200;    // coins of the menu reward
    static constexpr int32_t kMaxShownCoins = 99'999'999;  // the label's room; a larger balance shows this

    void Start() override;
    void OnDestroy() override;

    void PLAY();
    void GamePlayLoadingTime();
    rc::Routine BeginLoad(std::string sceneName);
    void LoadingTime();
    void Quit();
    void Yes();
    void No();
    void MainMenu();
    void LevelsToMenu();
    void MenuToLevel();
    void ButtonSound();
    void rate();
    void Policy();
    void rewardAwardedMM();
    void MultiTouchInvoke();

    // The balance as the label shows it: a stored value outside 0..kMaxShownCoins (a corrupt
    // save) shows clamped; the stored value is left as it is.
    static std::string CoinsText(int32_t stored);
    void ShowCoins();

    static void Register(rc::TypeRegistry& types);

private:
    void OpenLink(const std::string AppLinks::*which, const char* what);
    static void Show(const rc::Ref<rc::GameObject>& go, bool on);
};

} // namespace game
