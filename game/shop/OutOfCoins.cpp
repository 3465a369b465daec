#include "game/shop/OutOfCoins.h"

#include "game/ads/RewardedOffer.h"
#include "game/common/Prefs.h"
#include "game/progress/StoredKeys.h"

namespace game {

namespace {
constexpr size_t kVideoSprite = 1;    // the AddSprite element that marks the offer as an advert
constexpr size_t kGrantedSprite = 2;  // the AddSprite element shown when the advert coins are granted
constexpr size_t kTitleCount = 3;
} // namespace

void OutOfCoins::Awake() { instance = this; }

void OutOfCoins::OnDestroy() {
    if (instance.get() == this) instance = nullptr;
}

void OutOfCoins::OnEnable() { UpdatePanel(); }

const std::string& OutOfCoins::Title(size_t i) const {
    static const std::string none;
    return i < Titles.size() ? Titles[i] : none;
}

void OutOfCoins::Say(const std::string& title, const std::string& description, const std::string& button) {
    if (TitleText) TitleText->text = title;
    if (DescriptionText) DescriptionText->text = description;
    if (BtnText) BtnText->text = button;
    ShowCaption(button);
}

void OutOfCoins::ShowCaption(const std::string& button) {
    if (!BtnShown) return;
    std::string shown;
    std::string_view rest = button;
    while (true) {
        const size_t br = rest.find('\n');
        std::string_view line = rest.substr(0, br);
        const size_t first = line.find_first_not_of(' ');
        if (first != std::string_view::npos) shown.append(line.substr(first, line.find_last_not_of(' ') - first + 1));
        if (br == std::string_view::npos) break;
        shown.push_back('\n');
        rest = rest.substr(br + 1);
    }
    BtnShown->text = shown;
}

void OutOfCoins::PlaceCaption() {
    if (!Caption) return;
    const bool mark = kVideoSprite < AddSprite.size() && AddSprite[kVideoSprite] && AddSprite[kVideoSprite]->activeSelf();
    const float x = mark ? captionBesideMark : 0.5f;
    Caption->anchorMin.x = Caption->anchorMax.x = x;
}

void OutOfCoins::UpdatePanel() {
    if (AdCoin < NeedPrice) {
        if (Icon) Icon->sprite = Treasure;
        Scenerio = kBundle;
        Say(Title(1), "YOU NEDD MORE COINS TO BUY THIS BALL", "BUY NOW");
        AddSprites(false);
        PlaceCaption();
        return;
    }
    if (Icon) Icon->sprite = ballSprite;
    Scenerio = kAdvert;
    // Where no ad can show, the coins come on the press: the panel then asks for no advert.
    const bool free = advertOffer && !advertOffer->needsAd();
    std::string description = free ? "GET " : "WATCH AD AND GET ";
    description.append(std::to_string(NeedPrice)).append(" COINS TO GET").append(ballName);
    std::string button = free ? "GET \n " : "WATCH \n ";
    button.append(std::to_string(AdCoin));
    Say(Title(0), description, button);
    AddSprites(true);
    if (free && kVideoSprite < AddSprite.size() && AddSprite[kVideoSprite]) AddSprite[kVideoSprite]->SetActive(false);
    PlaceCaption();
}

// Grants once per offer: a second call, or one while another offer is shown, adds nothing.
void OutOfCoins::RewardOnUserActivity() {
    if (Scenerio != kAdvert) return;
    Prefs prefs(engine());
    prefs.AddInt(StoredKeys::Coins, AdCoin);
    TransactionDone();
    Scenerio = kDone;
    if (kGrantedSprite < AddSprite.size() && AddSprite[kGrantedSprite]) AddSprite[kGrantedSprite]->SetActive(true);
    // The button now only closes the panel: the advert mark on it would promise another video.
    if (kVideoSprite < AddSprite.size() && AddSprite[kVideoSprite]) AddSprite[kVideoSprite]->SetActive(false);
    PlaceCaption();
}

void OutOfCoins::TransactionDone() {
    Scenerio = kDone;
    Say(Title(2), "CONGRATULATIONS!", "DONE");
}

// There is no store to sell the bundle: the panel says so instead of announcing coins that
// were never granted.
void OutOfCoins::inappBallCheck() {
    if (Scenerio != kBundle) return;
    CheckBundle();
    engine().log().Info("OutOfCoins: no store is available for the coin bundle");
    Scenerio = kNoStore;
    Say(Title(1), "THE STORE IS NOT AVAILABLE", "OK");
}

void OutOfCoins::CheckBundle() {
    if (NeedPrice < 5000) engine().log().Info("LessThan 5k");
    else if (NeedPrice < 10000) engine().log().Info("LessThan 10k");
    else if (NeedPrice < 15000) engine().log().Info("LessThan 15k");
    else if (NeedPrice < 20000) engine().log().Info("LessThan 30k");
}

void OutOfCoins::AddSprites(bool enabled) {
    for (const auto& go : AddSprite)
        if (go) go->SetActive(enabled);
    // The granted mark belongs to the granted state only.
    if (enabled && kGrantedSprite < AddSprite.size() && AddSprite[kGrantedSprite]) AddSprite[kGrantedSprite]->SetActive(false);
}

void OutOfCoins::ClickOffer() {
    // The advert's coins follow a rewarded ad watched to its end (the offer runs the grant).
    if (Scenerio == kAdvert && advertOffer) advertOffer->Watch();
    else if (Scenerio == kAdvert) RewardOnUserActivity();
    else if (Scenerio == kBundle) inappBallCheck();
    else gameObject().SetActive(false);
}

void OutOfCoins::Register(rc::TypeRegistry& types) {
    types.Add<OutOfCoins>("OutOfCoins")
        .Field("Icon", &OutOfCoins::Icon)
        .Field("Treasure", &OutOfCoins::Treasure)
        .Field("ballSprite", &OutOfCoins::ballSprite)
        .Field("ballName", &OutOfCoins::ballName)
        .Field("TitleText", &OutOfCoins::TitleText)
        .Field("DescriptionText", &OutOfCoins::DescriptionText)
        .Field("BtnText", &OutOfCoins::BtnText)
        .Field("Titles", &OutOfCoins::Titles)
        .Field("AdCoin", &OutOfCoins::AdCoin, rc::FieldRange::AtLeast(0))
        .Field("NeedPrice", &OutOfCoins::NeedPrice, rc::FieldRange::AtLeast(0))
        .Field("AddSprite", &OutOfCoins::AddSprite)
        .Field("ClickButton", &OutOfCoins::ClickButton)
        .Field("advertOffer", &OutOfCoins::advertOffer)
        .Field("BtnShown", &OutOfCoins::BtnShown)
        .Field("Caption", &OutOfCoins::Caption)
        .Field("captionBesideMark", &OutOfCoins::captionBesideMark, rc::FieldRange::Between(0, 1))
        .Check([](OutOfCoins& panel, rc::FieldSink& sink, const std::string& path) {
            if (panel.Titles.size() != kTitleCount) sink.Fail(path + "/fields/Titles", "expected 3 titles: advert offer, bundle offer, granted");
        })
        .Op("UpdatePanel", &OutOfCoins::UpdatePanel)
        .Op("RewardOnUserActivity", &OutOfCoins::RewardOnUserActivity)
        .Op("inappBallCheck", &OutOfCoins::inappBallCheck)
        .Op("TransactionDone", &OutOfCoins::TransactionDone)
        .Op("CheckBundle", &OutOfCoins::CheckBundle)
        .Op("ClickOffer", &OutOfCoins::ClickOffer);
}

} // namespace game
