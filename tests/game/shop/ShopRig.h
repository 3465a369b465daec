/*
 * Builds a working shop from bare objects and steps it by its own button methods, so tests can
 * read its state after each move. The constructor seeds preferences, makes the balls and controls,
 * wires them into the shop component and activates the root last, which starts the shop. The move
 * helpers then run frames until the shop reports no movement, so callers get a shop at rest. Coins
 * and ownership are read from the same preferences that the seed wrote.
 */
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Ui.h"
#include "game/common/Prefs.h"
#include "game/shop/BallCatalog.h"
#include "game/shop/ballSelection.h"
#include "tests/support/GameEngine.h"

namespace rc::test {

// A shop built in code as the menu scene lays it out: 14 balls 3 units apart towards -z under
// a row, and the shop's controls and labels. The store is seeded before the shop starts.
struct ShopRig {
    // Declaration order matters: e needs g, and prefs needs e.
    GameEngine g;
    Engine& e = *g.engine;
    game::Prefs prefs{e};
    game::ballSelection* shop = nullptr;
    GameObject* root = nullptr;
    GameObject* left = nullptr;
    GameObject* right = nullptr;
    GameObject* play = nullptr;
    GameObject* unlock = nullptr;
    GameObject* purchase = nullptr;
    GameObject* locked = nullptr;
    GameObject* comingSoon = nullptr;
    GameObject* newBall = nullptr;
    GameObject* noMoreCoins = nullptr;
    GameObject* noCoins = nullptr;
    Text* priceText = nullptr;
    Text* coinsText = nullptr;
    std::vector<GameObject*> balls;

    explicit ShopRig(const std::function<void(game::Prefs&)>& seed = {}, float speedOfBall = 1) {
        if (seed) seed(prefs);
        root = e.CreateObject("Shop");
        // Keeps the shop from starting until its references and speed are set.
        root->SetActive(false);
        GameObject* row = e.CreateObject("Row");
        for (int i = 0; i < game::BallCatalog::kCount; ++i) {
            GameObject* b = e.CreateObject("Ball" + std::to_string(i), &row->transform());
            // Ball i stands at z = -3i, so ball 4 is at -12.
            b->transform().SetLocalPosition(Vec3(0, 1, -3.f * static_cast<float>(i)));
            balls.push_back(b);
        }
        left = Control("LeftButton");
        right = Control("RightButton");
        play = Control("PlayButton");
        unlock = Control("UnlockButton");
        purchase = Control("purchaseButton");
        locked = Part("LockedBall");
        comingSoon = Part("comingSoon", false);
        newBall = Part("NewBall", false);
        noMoreCoins = Part("noMoreCoins", false);
        noCoins = Part("NoCoins", false);
        priceText = Part("Price")->AddComponent<Text>();
        coinsText = Part("TotalCoins")->AddComponent<Text>();
        // A marker: if it is still there later, the shop has not written its coin label.
        coinsText->text = "label as made";

        shop = root->AddComponent<game::ballSelection>();
        for (GameObject* b : balls) shop->balls.emplace_back(b);
        shop->speedOfBall = speedOfBall;
        shop->leftButton = left;
        shop->rightButton = right;
        shop->PlayButton = play;
        shop->UnlockButton = unlock;
        shop->purchaseButton = purchase;
        shop->LockedBall = locked;
        shop->comingSoon = comingSoon;
        shop->NewBall = newBall;
        shop->noMoreCoins = noMoreCoins;
        shop->NoCoins = noCoins;
        shop->priceText = priceText;
        shop->TotalCoins = coinsText;
        root->SetActive(true);
        Settle();
    }

    GameObject* Part(const char* name, bool active = true) {
        GameObject* go = e.CreateObject(name, &root->transform());
        go->SetActive(active);
        return go;
    }
    GameObject* Control(const char* name) {
        GameObject* go = Part(name);
        go->AddComponent<Button>();
        return go;
    }
    static bool Pressable(GameObject* go) { return go->GetComponent<Button>()->interactable; }
    static bool Shown(GameObject* go) { return go->activeSelf(); }

    // Frames until the move under way has ended (the shop's own start glide included).
    void Settle() {
        // The i == 0 term forces one frame even if isMoving is not yet set, and the cap of 400
        // ends the wait for a move that does not finish.
        for (int i = 0; i < 400 && (shop->isMoving || i == 0); ++i) Frames(e, 1);
        Frames(e, 1);
    }
    void Right() {
        shop->rightBtn();
        Settle();
    }
    void Left() {
        shop->leftBtn();
        Settle();
    }
    // Each loop ends only when x reaches index, so index must be a ball in the row, 0 to 13.
    void GoTo(int index) {
        while (shop->x < index) Right();
        while (shop->x > index) Left();
    }
    int Coins() const { return prefs.GetInt("Coins"); }
    // Only a stored 2 counts as owned.
    bool Owns(int i) const { return prefs.GetInt(game::Prefs::Composite("Ball", i)) == 2; }
};

} // namespace rc::test
