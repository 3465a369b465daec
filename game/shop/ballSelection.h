#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/ui/Ui.h"

namespace game {

class Prefs;

// The ball shop: a row of ball models slid left and right, the current ball's price, buying it
// with stored coins, and playing it. The row moves along the carousel's own z axis (the parent
// of the balls), so a scene may turn the row across its camera's view.
class ballSelection : public rc::Behaviour {
public:
    static inline rc::Ref<ballSelection> Instance;  // the shop of the current menu scene

    std::vector<rc::Ref<rc::GameObject>> balls;  // = none  ball models in carousel order, 3 units apart towards -z
    int x = 0;                                   // = 0     current carousel index
    int Increase = 0;                            // distance of the current move, world units
    float speedOfBall = 0.5f;                    // = 0.5   units a ball moves per frame of a move
    bool isMoving = false;                       // a move is under way
    bool touched = true;                         // left and right accept a press
    int price = 0;                               // price of the current ball
    int MyCoins = 0;                             // balance last read from the store
    rc::Ref<rc::Text> priceText;                 // shows price
    rc::Ref<rc::Text> TotalCoins;                // the shop's own coin label
    rc::Ref<rc::GameObject> leftButton, rightButton;
    rc::Ref<rc::GameObject> PlayButton, UnlockButton, purchaseButton, LockedBall;
    rc::Ref<rc::GameObject> comingSoon;          // overlay of the balls not for sale
    rc::Ref<rc::GameObject> NewBall;             // badge of ball 6
    rc::Ref<rc::GameObject> noMoreCoins;         // short "not enough coins" message
    rc::Ref<rc::GameObject> Lock;                // lock icon; its animator has the trigger "LockAnim"
    rc::Ref<rc::GameObject> NoCoins;             // the coin-shortfall panel
    float rotSpeed = 20;                         // = 20    degrees of spin per unit of "Mouse Y"
    rc::Ref<rc::DragHandler> touchArea;          // = none  a drag that begins here spins the current ball
    std::shared_ptr<rc::AsyncOperation> operation;  // the scene load under way

    void Awake() override;
    void Start() override;
    void Update() override;
    // The ball on the stage at full size, its neighbours smaller, scaled by their distance
    // from it, so a wide window showing them whole still shows which ball is offered.
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

    void leftBtn();
    void rightBtn();
    void BuyBall();
    void Play();
    void Pricing();
    void CheckBuyButton();
    void ShowPurchasedBall();
    void ReportCorruptValues(const Prefs& prefs);
    void disableBuyButtons();
    void enableBuyButtons();
    void Invoketext();
    void LoadingTime();
    void OnMouseDrag();  // one frame of a drag over touchArea

    rc::Routine BeginLoad(std::string sceneName);

    static void Register(rc::TypeRegistry& types);

private:
    enum class Move { None, Start, Left, Right };
    void Slide(Move move, int step);
    rc::Routine SlideBalls(Move move, float speed);
    void EndMove(Move move);
    void ShowNotForSale();
    void ShowLoadingPanel(bool on);
    void FireCoinShortAnimations();
    void ShowCoins();
    rc::GameObject* Ball(size_t i) const;
    void FocusRow();

    std::vector<rc::Vec3> targets_;  // where each ball ends the move under way
    std::vector<rc::Vec3> sizes_;    // each ball's own scale, as the scene gives it
    Move moving_ = Move::None;
    rc::RoutineId slide_ = 0;
    int shownCoins_ = 0;
    bool coinsShown_ = false;
};

} // namespace game
