/*
 * Switches the run between playing, paused, lost and won by showing one view and hiding the
 * others, and leads out of it by reloading the scene or loading the menu. Pausing stops the clock,
 * stalls the controller and hides ball, camera and environment; resuming undoes this in an order
 * that matters. The lose and win panels each have a first and a closing view, and the step to the
 * closing one tears the level down. The _paused flag is shared with the back key handling here and
 * with the rolling sound in NewTouchInputs.
 */
#include "game/play/GamePlayPanel.h"

#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "game/ads/ADManager.h"
#include "game/common/PlayerHolder.h"
#include "game/common/Prefs.h"
#include "game/play/NewTouchInputs.h"
#include "game/play/PlayerContrtoller.h"
#include "game/progress/StoredKeys.h"
#include "game/sound/Audio.h"
#include "game/sound/NewVolumerControllers.h"

namespace game {

// An unset reference is skipped, so a scene may leave out a view without breaking the switches
// below.
void GamePlayPanel::Show(const rc::Ref<rc::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

void GamePlayPanel::Start() {
    instance = this;
    Show(PauseMenu, false);
    Show(WinPanel, false);
    Show(losePanel, false);
    Show(onpanel, false);
}

void GamePlayPanel::OnDestroy() {
    if (instance.get() == this) instance = nullptr;
}

void GamePlayPanel::Update() {
    // A level picked on the level select shows its own number; otherwise the count of levels
    // finished, plus one.
    const int64_t shown = PlayerHolder::chosenLevel >= 0 ? PlayerHolder::chosenLevel : Prefs(engine()).GetInt(StoredKeys::level);
    // Both sources count from 0: a chosenLevel of 4 is shown as "Level: 5".
    if (LevelNumber) LevelNumber->text = "Level: " + std::to_string(shown + 1);
    // The back key goes one screen back: it closes the pause menu, or pauses a run in play.
    const rc::Input* input = engine().Service<rc::Input>();
    if (!input || !input->GetKeyDown(rc::Key::Back)) return;
    // An open pause menu comes first, because _paused is set then too. The lose panel sets _paused
    // and the win panel hides GamePlay, so the back key does nothing on either of them.
    if (PauseMenu && PauseMenu->activeSelf())
        ResumeBtn();
    else if (!_paused && GamePlay && GamePlay->activeSelf())
        PauseFromBackKey();
}

// The same as the pause control, which also takes away the coins just caught: pausing hides
// the level and stops their hop, which would leave them in the air.
void GamePlayPanel::PauseFromBackKey() {
    PauseBtn();
    if (PlayerContrtoller* ball = PlayerContrtoller::instance.get()) ball->DestroyCoinOnPause();
}

// Removes environment, ball object and camera. Each reference is tested on its own, because some
// callers have already asked for the environment or the camera to be destroyed.
void GamePlayPanel::Teardown() {
    if (position) engine().Destroy(position.get());
    if (rb) engine().Destroy(&rb->gameObject());
    if (Camera) engine().Destroy(Camera.get());
}

// Every scene change from here runs the clock again first, so the next scene never starts frozen.
void GamePlayPanel::ReloadScene() {
    engine().time().timeScale = 1;
    engine().scenes().LoadScene(engine().scenes().GetActiveScene().buildIndex);
}

void GamePlayPanel::LeaveToMenu() {
    engine().time().timeScale = 1;
    engine().scenes().LoadSceneAsync("Main Menu");
}

void GamePlayPanel::ShowInterstitial() {
    // The ad manager came with the start-up scene; a run started here has none and shows no ad.
    if (ADManager* ads = ADManager::Instance(engine())) ads->ShowAdMOBINTERRIAL();
}

void GamePlayPanel::ResumeMotion() {
    if (controll) controll->StallPlayer(false);
}

void GamePlayPanel::PauseBtn() {
    _paused = true;
    if (NewVolumerControllers* player = NewVolumerControllers::Instance.get())
        if (player->RollingSource) player->RollingSource->Stop();
    // Without this the controller could start the rolling sound again, since DriveRollingSound
    // plays it whenever the flag is set and the ball is fast enough.
    if (controll) controll->PlayRollingSound = false;
    engine().time().timeScale = 0;
    Show(GamePlay, false);
    Show(PauseMenu, true);
    Show(WinPanel, false);
    Show(losePanel, false);
    NewVolumerControllers::Play(Audio::BUTTON);
    // The stalled state makes the controller's Update, FixedUpdate and LateUpdate return at once,
    // so no steering or camera easing runs behind the menu.
    if (controll) controll->playerState = PlayerState::Stall;
    if (rb) rb->gameObject().SetActive(false);
    Show(Camera, false);
    if (PlayerContrtoller* ball = PlayerContrtoller::instance.get()) {
        if (ball->coin) ball->coin = nullptr;
        ball->DisableEnvironment();
    }
    ShowInterstitial();
}

// Brings the world back before the motion: ResumeMotion leaves the stall by a ground test, so
// environment and ball must be active by then or the ball would count as airborne. The clock
// starts only after the views are switched.
void GamePlayPanel::ResumeBtn() {
    if (PlayerContrtoller* ball = PlayerContrtoller::instance.get()) ball->EnableEnvironment();
    if (controll) controll->PlayRollingSound = true;
    // The ball's object comes back first, so the ground test sees its collider.
    if (rb) rb->gameObject().SetActive(true);
    Show(Camera, true);
    ResumeMotion();
    Show(GamePlay, true);
    Show(PauseMenu, false);
    Show(WinPanel, false);
    Show(losePanel, false);
    engine().time().timeScale = 1;
    NewVolumerControllers::Play(Audio::BUTTON);
    _paused = false;
}

// The restart flag must be set before the reload, as GameManager reads it when it places the next
// level. With it set, a level lined up by a win is dropped: after winning chosen level 3,
// levelAfterWin is 4, yet the restart plays 3 again. With no chosen level a template is drawn at
// random, so the course may differ. GameManager::Start clears the flag.
void GamePlayPanel::RestartBtn() {
    if (position) engine().Destroy(position.get());
    PlayerHolder::_isRestarting = true;
    ReloadScene();
    NewVolumerControllers::Play(Audio::BUTTON);
    ResumeMotion();
    Teardown();
}

// Leaves the restart flag alone, so the level lined up by LevelWon is taken up: after chosen level
// 3 the reload plays level 4, if it has a course. The stored progress is saved before the scene
// goes.
void GamePlayPanel::nextLevelBtn() {
    if (position) engine().Destroy(position.get());
    Prefs(engine()).Save();
    ReloadScene();
    NewVolumerControllers::Play(Audio::BUTTON);
    Teardown();
}

void GamePlayPanel::homeBtn() {
    if (position) engine().Destroy(position.get());
    // Covers the screen while the menu loads asynchronously, since Teardown takes the level and
    // its camera away in the meantime.
    Show(onpanel, true);
    LeaveToMenu();
    NewVolumerControllers::Play(Audio::BACKBUTTON);
    Teardown();
}

void GamePlayPanel::LoadMainMenuScene() { LeaveToMenu(); }

void GamePlayPanel::loseBtn() {
    Show(GamePlay, true);
    Show(PauseMenu, false);
    Show(WinPanel, false);
    Show(losePanel, false);
}

// Opens the lose panel on its first view. The clock keeps running here, unlike in PauseBtn; only
// the ball's object is hidden, not destroyed, until NoThanksInLosePanel tears the level down.
void GamePlayPanel::losedPanel() {
    _paused = true;
    Show(losePanel, true);
    Show(OutofLives, true);
    Show(LevelFailed, false);
    if (rb) rb->gameObject().SetActive(false);
}

void GamePlayPanel::NoThanksInLosePanel() {
    Show(OutofLives, false);
    Show(LevelFailed, true);
    NewVolumerControllers::Play(Audio::BUTTON);
    Teardown();
}

// Opens the win panel with its closing view still hidden. Only the camera goes now; ball and
// environment stay until NoThanksInWinPanel or one of the ways out calls Teardown.
void GamePlayPanel::winBarActivation() {
    Show(WinPanel, true);
    Show(YouWin, false);
    Show(GamePlay, false);
    Show(PauseMenu, false);
    Show(losePanel, false);
    ShowInterstitial();
    if (Camera) engine().Destroy(Camera.get());
}

void GamePlayPanel::NoThanksInWinPanel() {
    Show(YouWin, true);
    NewVolumerControllers::Play(Audio::BUTTON);
    Teardown();
}

// Raises the stored count of finished levels by one without a win, then reloads. If no level is
// chosen, the label reads one higher afterwards.
void GamePlayPanel::TestRestartlvl() {
    Prefs prefs(engine());
    prefs.AddInt(StoredKeys::level, 1);
    ReloadScene();
}

void GamePlayPanel::Register(rc::TypeRegistry& types) {
    types.Add<GamePlayPanel>("GamePlayPanel")
        .Field("rb", &GamePlayPanel::rb)
        .Field("controll", &GamePlayPanel::controll)
        .Field("GamePlay", &GamePlayPanel::GamePlay)
        .Field("PauseMenu", &GamePlayPanel::PauseMenu)
        .Field("WinPanel", &GamePlayPanel::WinPanel)
        .Field("YouWin", &GamePlayPanel::YouWin)
        .Field("losePanel", &GamePlayPanel::losePanel)
        .Field("OutofLives", &GamePlayPanel::OutofLives)
        .Field("LevelFailed", &GamePlayPanel::LevelFailed)
        .Field("Camera", &GamePlayPanel::Camera)
        .Field("LevelNumber", &GamePlayPanel::LevelNumber)
        .Field("onpanel", &GamePlayPanel::onpanel)
        .Field("position", &GamePlayPanel::position)
        .Op("PauseBtn", &GamePlayPanel::PauseBtn)
        .Op("ResumeBtn", &GamePlayPanel::ResumeBtn)
        .Op("RestartBtn", &GamePlayPanel::RestartBtn)
        .Op("RestartBtnOnWin", &GamePlayPanel::RestartBtnOnWin)
        .Op("RestartBtnPOnPause", &GamePlayPanel::RestartBtnPOnPause)
        .Op("nextLevelBtn", &GamePlayPanel::nextLevelBtn)
        .Op("homeBtn", &GamePlayPanel::homeBtn)
        .Op("LoadMainMenuScene", &GamePlayPanel::LoadMainMenuScene)
        .Op("loseBtn", &GamePlayPanel::loseBtn)
        .Op("losedPanel", &GamePlayPanel::losedPanel)
        .Op("NoThanksInLosePanel", &GamePlayPanel::NoThanksInLosePanel)
        .Op("NoThanksInAdInLosePanel", &GamePlayPanel::NoThanksInAdInLosePanel)
        .Op("winBarActivation", &GamePlayPanel::winBarActivation)
        .Op("NoThanksInWinPanel", &GamePlayPanel::NoThanksInWinPanel)
        .Op("TestRestartlvl", &GamePlayPanel::TestRestartlvl);
}

} // namespace game
