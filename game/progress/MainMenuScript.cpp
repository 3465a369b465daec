/*
 * Runs the main menu through operations that content binds by name: they switch panels, play
 * sounds, open links and change the stored coins. PLAY shows the loading panel and schedules
 * GamePlayLoadingTime, which starts a coroutine that polls the scene load once a frame until it is
 * done. The operation handle marks a load in progress and so blocks a second one. Start publishes
 * the instance through which that coroutine finds the menu to restore.
 */
#include "game/progress/MainMenuScript.h"

#include <algorithm>

#include "engine/platform/UrlOpener.h"
#include "game/ads/ADManager.h"
#include "game/common/Prefs.h"
#include "game/progress/StoredKeys.h"
#include "game/sound/Audio.h"
#include "game/sound/NewVolumerControllers.h"

namespace game {

namespace {
constexpr const char* kGameplayScene = "Level1";
}

// Unset objects are skipped, so a scene may leave panels out.
void MainMenuScript::Show(const rc::Ref<rc::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

void MainMenuScript::Start() {
    Show(allButtons, false);
    instance = this;
    LoadingTime();
    ShowCoins();
    // The ad manager comes from the start-up scene; a menu opened without it (tests, --scene)
    // shows no banner.
    if (ADManager* ads = ADManager::Instance(engine())) ads->ShowAdmobSmallBanner();
}

void MainMenuScript::OnDestroy() {
    // Cleared only while it still points here, because another menu's Start may already have taken
    // the slot.
    if (instance.get() == this) instance = nullptr;
}

// A stored -5 shows as 0, and 120,000,000 shows as 99999999.
std::string MainMenuScript::CoinsText(int32_t stored) { return std::to_string(std::clamp(stored, 0, kMaxShownCoins)); }

void MainMenuScript::ShowCoins() {
    if (TotalCoins) TotalCoins->text = CoinsText(Prefs(engine()).GetInt(StoredKeys::Coins));
}

void MainMenuScript::PLAY() {
    // A second press while the first waits would load the scene twice.
    if (!IsInvoking("GamePlayLoadingTime") && !operation) Invoke("GamePlayLoadingTime", kLoadDelaySeconds);
    // This also runs on a repeated press; only the scheduling above is guarded.
    Show(Loadingpanel, true);
    Prefs(engine()).SetInt(StoredKeys::firstuse, 1);
}

// PLAY schedules this and checks for it by its name as a string, so a rename has to change those
// strings too.
void MainMenuScript::GamePlayLoadingTime() { StartCoroutine(BeginLoad(kGameplayScene)); }

// The name is taken by value because the coroutine outlives the call that started it, and a
// reference could dangle after the first wait.
rc::Routine MainMenuScript::BeginLoad(std::string sceneName) {
    operation = engine().scenes().LoadSceneAsync(sceneName);
    while (operation) {
        if (operation->isDone) {
            // Read before the handle is released, since dropping the last owner would destroy the
            // operation.
            const bool failed = operation->failed;
            operation = nullptr;
            // Uses the current menu rather than this object's own panels; with no menu registered
            // there is nothing to restore.
            if (MainMenuScript* menu = instance.get()) {
                Show(menu->Loadingpanel, false);
                // A load that failed leaves the player on this menu: give the buttons back.
                if (failed) menu->LoadingTime();
            }
            co_return;
        }
        co_await rc::NextFrame{};
    }
}

// Ends the loading view rather than starting it: Start uses it to reveal the buttons, and
// BeginLoad to bring them back after a failed load.
void MainMenuScript::LoadingTime() {
    Show(Loadingpanel, false);
    Show(allButtons, true);
}

void MainMenuScript::Quit() {
    NewVolumerControllers::Play(Audio::BUTTON);
    Show(Exitpanel, true);
    NewVolumerControllers::Play(Audio::BACKBUTTON);
}

void MainMenuScript::Yes() {
    NewVolumerControllers::Play(Audio::BUTTON);
    NewVolumerControllers::Play(Audio::BACKBUTTON);
    // The engine flushes the stored settings as it shuts down.
    engine().Quit(0);
}

void MainMenuScript::No() {
    NewVolumerControllers::Play(Audio::BUTTON);
    Show(Exitpanel, false);
    NewVolumerControllers::Play(Audio::BUTTON);
}

void MainMenuScript::MainMenu() {
    NewVolumerControllers::Play(Audio::BUTTON);
    Show(allButtons, true);
}

void MainMenuScript::LevelsToMenu() { NewVolumerControllers::Play(Audio::BUTTON); }
void MainMenuScript::MenuToLevel() { NewVolumerControllers::Play(Audio::BUTTON); }
void MainMenuScript::ButtonSound() { NewVolumerControllers::Play(Audio::BUTTON); }

// The pointer to member lets both link buttons share one check, while the text only names the page
// in the log. Without an opener service the press does nothing.
void MainMenuScript::OpenLink(const std::string AppLinks::*which, const char* what) {
    if (!links) {
        engine().log().Error(std::string("MainMenuScript: no app links set, so the ") + what + " cannot be opened");
        return;
    }
    if (auto* opener = engine().Service<rc::UrlOpener>()) opener->Open((*links).*which);
}

void MainMenuScript::rate() { OpenLink(&AppLinks::storePage, "store page"); }
void MainMenuScript::Policy() { OpenLink(&AppLinks::privacyPolicy, "privacy policy"); }

void MainMenuScript::rewardAwardedMM() {
    Prefs prefs(engine());
    // The reward is stored before ShowCoins, which reads the balance back from the preferences:
    // 300 coins become 500 and the label shows 500.
    prefs.AddInt(StoredKeys::Coins, kMenuReward);
    ShowCoins();
    NewVolumerControllers::Play(Audio::BUTTON);
}

void MainMenuScript::MultiTouchInvoke() { Show(DisableMultiTouch, false); }

void MainMenuScript::Register(rc::TypeRegistry& types) {
    types.Add<MainMenuScript>("MainMenuScript")
        .Field("allButtons", &MainMenuScript::allButtons)
        .Field("Exitpanel", &MainMenuScript::Exitpanel)
        .Field("Loadingpanel", &MainMenuScript::Loadingpanel)
        .Field("TotalCoins", &MainMenuScript::TotalCoins)
        .Field("DisableMultiTouch", &MainMenuScript::DisableMultiTouch)
        .Field("links", &MainMenuScript::links)
        .Op("PLAY", &MainMenuScript::PLAY)
        .Op("GamePlayLoadingTime", &MainMenuScript::GamePlayLoadingTime)
        .Op("LoadingTime", &MainMenuScript::LoadingTime)
        .Op("Quit", &MainMenuScript::Quit)
        .Op("Yes", &MainMenuScript::Yes)
        .Op("No", &MainMenuScript::No)
        .Op("MainMenu", &MainMenuScript::MainMenu)
        .Op("LevelsToMenu", &MainMenuScript::LevelsToMenu)
        .Op("MenuToLevel", &MainMenuScript::MenuToLevel)
        .Op("ButtonSound", &MainMenuScript::ButtonSound)
        .Op("rate", &MainMenuScript::rate)
        .Op("Policy", &MainMenuScript::Policy)
        .Op("rewardAwardedMM", &MainMenuScript::rewardAwardedMM)
        .Op("MultiTouchInvoke", &MainMenuScript::MultiTouchInvoke);
}

} // namespace game
