#pragma once
#include "engine/core/Core.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Text.h"

namespace game {

class NewTouchInputs;

// The gameplay overlay: in-level view, pause menu, lose panel and win panel, and every way
// out of a run.
class GamePlayPanel : public rc::Behaviour {
public:
    static inline rc::Ref<GamePlayPanel> instance;

    rc::Ref<rc::Rigidbody> rb;            // the ball; its object is hidden, shown or destroyed here
    rc::Ref<NewTouchInputs> controll;
    rc::Ref<rc::GameObject> GamePlay;     // in-level view
    rc::Ref<rc::GameObject> PauseMenu;
    rc::Ref<rc::GameObject> WinPanel;
    rc::Ref<rc::GameObject> YouWin;       // closing view of the win panel
    rc::Ref<rc::GameObject> losePanel;
    rc::Ref<rc::GameObject> OutofLives;   // lose panel, first view
    rc::Ref<rc::GameObject> LevelFailed;  // lose panel, closing view
    rc::Ref<rc::GameObject> Camera;       // hidden while paused, destroyed when the run ends
    rc::Ref<rc::Text> LevelNumber;
    rc::Ref<rc::GameObject> onpanel;      // shown while the main menu loads
    bool _paused = false;
    rc::Ref<rc::GameObject> position;     // the environment, destroyed when the run ends

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void PauseBtn();
    void ResumeBtn();
    void RestartBtn();
    void RestartBtnOnWin() { RestartBtn(); }
    void RestartBtnPOnPause() { RestartBtn(); }
    void nextLevelBtn();
    void homeBtn();
    void LoadMainMenuScene();
    void loseBtn();
    void losedPanel();
    void NoThanksInLosePanel();
    void NoThanksInAdInLosePanel() { NoThanksInLosePanel(); }
    void winBarActivation();
    void NoThanksInWinPanel();
    void TestRestartlvl();

    static void Register(rc::TypeRegistry& types);

private:
    void Teardown();
    void ReloadScene();
    void LeaveToMenu();
    void ShowInterstitial();
    void PauseFromBackKey();
    void ResumeMotion();
    static void Show(const rc::Ref<rc::GameObject>& go, bool on);
};

} // namespace game
