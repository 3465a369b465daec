#include "game/shop/ballSelection.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/Anim.h"
#include "engine/input/Input.h"
#include "game/common/PlayerHolder.h"
#include "game/common/Prefs.h"
#include "game/progress/MainMenuScript.h"
#include "game/progress/StoredKeys.h"
#include "game/shop/BallCatalog.h"
#include "game/sound/Audio.h"
#include "game/sound/NewVolumerControllers.h"

namespace game {

namespace {
constexpr float kSpacing = 3;          // units between neighbouring balls of the row
constexpr float kStartSpeed = 10;      // units per frame of the glide to the chosen ball at start
constexpr float kMessageSeconds = 0.75f;
constexpr float kLoadDelaySeconds = 5;
constexpr int kNewBallIndex = 6;
constexpr float kNeighbourSize = 0.6f;  // of a ball a slot or more away from the stage

void Show(const rc::Ref<rc::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

void SetPressable(const rc::Ref<rc::GameObject>& go, bool on) {
    if (!go) return;
    if (auto* button = go->GetComponent<rc::Button>()) button->interactable = on;
}
} // namespace

void ballSelection::Awake() { Instance = this; }

void ballSelection::OnDestroy() {
    if (Instance.get() == this) Instance = nullptr;
}

void ballSelection::Start() {
    Prefs prefs(engine());
    MyCoins = prefs.GetInt(StoredKeys::Coins);
    ReportCorruptValues(prefs);
    prefs.SetInt(Prefs::Composite(StoredKeys::BallPrefix, 0), StoredKeys::kBallOwned);
    x = 0;
    Pricing();
    CheckBuyButton();
    Show(noMoreCoins, false);
    ShowCoins();
    sizes_.clear();
    for (size_t i = 0; i < balls.size(); ++i) sizes_.push_back(Ball(i) ? Ball(i)->transform().localScale() : rc::Vec3(1));
    ShowPurchasedBall();
}

void ballSelection::LateUpdate() { FocusRow(); }

void ballSelection::FocusRow() {
    for (size_t i = 0; i < balls.size() && i < sizes_.size(); ++i)
        if (rc::GameObject* b = Ball(i)) {
            const float slots = std::min(std::abs(b->transform().localPosition().z) / kSpacing, 1.f);
            b->transform().SetLocalScale(sizes_[i] * (1 - (1 - kNeighbourSize) * slots));
        }
}

// A hand-edited or damaged save is only read around, never rewritten: the values stay as found.
void ballSelection::ReportCorruptValues(const Prefs& prefs) {
    if (MyCoins < 0)
        engine().log().Error("ballSelection: stored Coins " + std::to_string(MyCoins) + " is negative; the shop counts it as 0");
    if (prefs.HasKey(StoredKeys::ballSelected)) {
        const int32_t stored = prefs.GetInt(StoredKeys::ballSelected);
        if (BallCatalog::Chosen(prefs) != stored)
            engine().log().Error("ballSelection: stored ballSelected " + std::to_string(stored) + " is not an owned ball; ball 0 is played");
    }
}

void ballSelection::ShowPurchasedBall() { Slide(Move::Start, BallCatalog::Chosen(Prefs(engine()))); }

rc::GameObject* ballSelection::Ball(size_t i) const { return i < balls.size() ? balls[i].get() : nullptr; }

// Every ball's target is its place `step` slots along the row; the routine walks them there.
// The start glide counts as a move too, so left and right wait for it.
void ballSelection::Slide(Move move, int step) {
    targets_.assign(balls.size(), rc::Vec3(0));
    for (size_t i = 0; i < balls.size(); ++i)
        if (rc::GameObject* b = Ball(i)) {
            rc::Vec3 p = b->transform().localPosition();
            targets_[i] = rc::Vec3(0, p.y, p.z + kSpacing * static_cast<float>(step));
        }
    Increase = static_cast<int>(kSpacing) * std::abs(step);
    moving_ = move;
    isMoving = true;
    touched = false;
    slide_ = StartCoroutine(SlideBalls(move, move == Move::Start ? kStartSpeed : speedOfBall));
}

// A ball steps on while it has not passed its target, so it always steps once past it
// before it is placed.
rc::Routine ballSelection::SlideBalls(Move move, float speed) {
    const float dir = move == Move::Left ? -1.f : 1.f;
    // A speed of 0 would never arrive: such a move places the balls at once.
    bool stepping = speed > 0;
    while (stepping) {
        stepping = false;
        for (size_t i = 0; i < balls.size(); ++i) {
            rc::GameObject* b = Ball(i);
            if (!b) continue;
            rc::Vec3 p = b->transform().localPosition();
            if (dir * p.z <= dir * targets_[i].z) {
                b->transform().SetLocalPosition(p + rc::Vec3(0, 0, dir * speed));
                stepping = true;
            }
        }
        if (stepping) co_await rc::NextFrame{};
    }
    slide_ = 0;
    EndMove(move);
}

void ballSelection::EndMove(Move move) {
    for (size_t i = 0; i < balls.size() && i < targets_.size(); ++i)
        if (rc::GameObject* b = Ball(i)) b->transform().SetLocalPosition(targets_[i]);
    moving_ = Move::None;
    isMoving = false;
    // The start glide sets x before the price is read: read after, the label would show the
    // first ball's price under the chosen one.
    if (move == Move::Start) x = BallCatalog::Chosen(Prefs(engine()));
    Pricing();
    touched = true;
    CheckBuyButton();
    if (x == kNewBallIndex) Show(NewBall, !Prefs(engine()).HasKey(Prefs::Composite(StoredKeys::BallSelectedPrefix, kNewBallIndex)));
}

// A shop closed in the middle of a move stops its routine: the balls are put in place now, or
// the row would stay between two balls with left and right refusing every press.
void ballSelection::OnDisable() {
    if (moving_ == Move::None) return;
    Move move = moving_;
    if (slide_) StopCoroutine(slide_);
    slide_ = 0;
    EndMove(move);
}

void ballSelection::Pricing() {
    if (BallCatalog::InRange(x)) price = BallCatalog::Price(x);
    if (priceText) priceText->text = std::to_string(price);
}

// Owned balls offer play, balls for sale the buy controls, and the rest (the coming-soon ball
// and the ones after the last for sale) neither.
void ballSelection::CheckBuyButton() {
    if (!BallCatalog::ForSale(x)) {
        ShowNotForSale();
        return;
    }
    if (BallCatalog::Owned(Prefs(engine()), x)) disableBuyButtons();
    else enableBuyButtons();
}

void ballSelection::ShowNotForSale() {
    Show(PlayButton, false);
    Show(UnlockButton, false);
    Show(purchaseButton, false);
    Show(LockedBall, false);
    Show(NewBall, false);
    Show(comingSoon, true);
}

void ballSelection::disableBuyButtons() {
    Show(PlayButton, true);
    Show(UnlockButton, false);
    Show(purchaseButton, false);
    Show(LockedBall, false);
    Show(comingSoon, false);
    Show(NewBall, false);
}

void ballSelection::enableBuyButtons() {
    Show(PlayButton, false);
    Show(UnlockButton, true);
    Show(purchaseButton, true);
    Show(LockedBall, true);
    Show(comingSoon, false);
    Show(NewBall, false);
}

void ballSelection::Update() {
    MyCoins = Prefs(engine()).GetInt(StoredKeys::Coins);
    ShowCoins();
    const bool moving = isMoving;
    auto rule = [&](const rc::Ref<rc::GameObject>& control, bool atEnd) {
        if (atEnd) {
            SetPressable(control, false);
            return;
        }
        SetPressable(control, !moving);
        if (moving) {
            Show(PlayButton, false);
            Show(UnlockButton, false);
            Show(purchaseButton, false);
        }
    };
    rule(leftButton, x <= 0);
    rule(rightButton, x >= static_cast<int>(balls.size()) - 1);
}

// The shop's label follows the balance, so coins granted by the shortfall panel show at once.
void ballSelection::ShowCoins() {
    if (!TotalCoins || (coinsShown_ && shownCoins_ == MyCoins)) return;
    // The menu's rule, so a corrupt stored balance reads the same on both labels.
    TotalCoins->text = MainMenuScript::CoinsText(MyCoins);
    shownCoins_ = MyCoins;
    coinsShown_ = true;
}

void ballSelection::leftBtn() {
    if (!touched) return;
    --x;
    Slide(Move::Left, -1);
    NewVolumerControllers::Play(Audio::BUTTON);
}

void ballSelection::rightBtn() {
    if (!touched) return;
    ++x;
    Slide(Move::Right, 1);
    NewVolumerControllers::Play(Audio::BUTTON);
}

void ballSelection::BuyBall() {
    Prefs prefs(engine());
    MyCoins = prefs.GetInt(StoredKeys::Coins);
    // Only a ball for sale and not yet owned is charged for: the buy controls are hidden for
    // the others, and a stray call must not take coins for nothing.
    if (!BallCatalog::ForSale(x) || BallCatalog::Owned(prefs, x)) {
        CheckBuyButton();
        prefs.Save();
        return;
    }
    if (MyCoins < price) {
        Show(noMoreCoins, true);
        Invoke("Invoketext", kMessageSeconds);
        NewVolumerControllers::Play(Audio::NOCOINS);
        FireCoinShortAnimations();
        Show(NoCoins, true);
        prefs.Save();
        return;
    }
    prefs.SetInt(Prefs::Composite(StoredKeys::BallPrefix, x), StoredKeys::kBallOwned);
    disableBuyButtons();
    NewVolumerControllers::Play(Audio::PURCHASEBALL);
    MyCoins -= price;  // MyCoins >= price >= 0: no overflow
    prefs.SetInt(StoredKeys::Coins, MyCoins);
    coinsShown_ = false;
    ShowCoins();
    prefs.SetInt(StoredKeys::ballSelected, x);
    prefs.Save();
}

void ballSelection::Invoketext() {
    if (noMoreCoins && noMoreCoins->activeSelf()) noMoreCoins->SetActive(false);
}

void ballSelection::Play() {
    Prefs prefs(engine());
    if (BallCatalog::InRange(x) && BallCatalog::Owned(prefs, x)) {
        prefs.SetInt(StoredKeys::ballSelected, x);
        prefs.Save();
    }
    if (!prefs.HasKey(StoredKeys::level)) prefs.SetInt(StoredKeys::level, 0);
    if (!prefs.HasKey(StoredKeys::ballSelected)) prefs.SetInt(StoredKeys::ballSelected, 0);
    PlayerHolder::playerIndex = BallCatalog::Chosen(prefs);
    NewVolumerControllers::Play(Audio::BUTTON);
    Invoke("LoadingTime", kLoadDelaySeconds);
    ShowLoadingPanel(true);
}

void ballSelection::LoadingTime() { StartCoroutine(BeginLoad("Level1")); }

rc::Routine ballSelection::BeginLoad(std::string sceneName) {
    operation = engine().scenes().LoadSceneAsync(sceneName);
    while (operation && !operation->isDone && !operation->failed) co_await rc::NextFrame{};
    operation.reset();
    ShowLoadingPanel(false);
}

void ballSelection::OnMouseDrag() {
    if (!touchArea || !touchArea->dragging()) return;
    rc::GameObject* ball = BallCatalog::InRange(x) ? Ball(static_cast<size_t>(x)) : nullptr;
    const rc::Input* input = engine().Service<rc::Input>();
    if (!ball || !input) return;
    ball->transform().Rotate(rc::Vec3(0, input->GetAxis("Mouse Y") * rotSpeed, 0));
}

// The menu controller's parts the shop uses: its loading panel and its coin label's animator.
// Without a menu controller (a shop on its own in a test) both are left alone.
void ballSelection::ShowLoadingPanel(bool on) {
    MainMenuScript* menu = MainMenuScript::instance.get();
    if (menu && menu->Loadingpanel) menu->Loadingpanel->SetActive(on);
}

void ballSelection::FireCoinShortAnimations() {
    if (Lock)
        if (auto* anim = Lock->GetComponent<rc::Animator>()) anim->SetTrigger("LockAnim");
    // The menu's balance jolts; so does the shop's own, which is the one on screen in the shop.
    MainMenuScript* menu = MainMenuScript::instance.get();
    for (rc::Text* label : {menu ? menu->TotalCoins.get() : nullptr, TotalCoins.get()})
        if (label)
            if (auto* anim = label->gameObject().GetComponent<rc::Animator>()) anim->SetTrigger("NoCoinAnim");
}

void ballSelection::Register(rc::TypeRegistry& types) {
    types.Add<ballSelection>("ballSelection")
        .Field("balls", &ballSelection::balls)
        .Field("x", &ballSelection::x)
        .Field("speedOfBall", &ballSelection::speedOfBall, rc::FieldRange::Above(0))
        .Field("priceText", &ballSelection::priceText)
        .Field("TotalCoins", &ballSelection::TotalCoins)
        .Field("leftButton", &ballSelection::leftButton)
        .Field("rightButton", &ballSelection::rightButton)
        .Field("PlayButton", &ballSelection::PlayButton)
        .Field("UnlockButton", &ballSelection::UnlockButton)
        .Field("purchaseButton", &ballSelection::purchaseButton)
        .Field("LockedBall", &ballSelection::LockedBall)
        .Field("comingSoon", &ballSelection::comingSoon)
        .Field("NewBall", &ballSelection::NewBall)
        .Field("noMoreCoins", &ballSelection::noMoreCoins)
        .Field("Lock", &ballSelection::Lock)
        .Field("NoCoins", &ballSelection::NoCoins)
        .Field("rotSpeed", &ballSelection::rotSpeed)
        .Field("touchArea", &ballSelection::touchArea)
        .Op("leftBtn", &ballSelection::leftBtn)
        .Op("rightBtn", &ballSelection::rightBtn)
        .Op("BuyBall", &ballSelection::BuyBall)
        .Op("Play", &ballSelection::Play)
        .Op("Pricing", &ballSelection::Pricing)
        .Op("CheckBuyButton", &ballSelection::CheckBuyButton)
        .Op("ShowPurchasedBall", &ballSelection::ShowPurchasedBall)
        .Op("disableBuyButtons", &ballSelection::disableBuyButtons)
        .Op("enableBuyButtons", &ballSelection::enableBuyButtons)
        .Op("Invoketext", &ballSelection::Invoketext)
        .Op("LoadingTime", &ballSelection::LoadingTime)
        .Op("OnMouseDrag", &ballSelection::OnMouseDrag);
}

} // namespace game
