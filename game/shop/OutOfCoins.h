#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Core.h"
#include "engine/ui/Ui.h"

namespace game {

class RewardedOffer;

// The coin-shortfall panel: offers free coins for watching an advert, or a coin bundle when
// the advert's coins would not be enough, and carries the operations its controls call.
class OutOfCoins : public rc::Behaviour {
public:
    static inline rc::Ref<OutOfCoins> instance;

    rc::Ref<rc::Image> Icon;                    // the offer picture
    std::string Treasure;                       // = ""  sprite of the bundle offer
    std::string ballSprite;                     // = ""  sprite of the advert offer
    std::string ballName;                       // = ""  appended to the advert offer's description
    rc::Ref<rc::Text> TitleText, DescriptionText, BtnText;
    std::vector<std::string> Titles;            // [0] advert offer, [1] bundle offer, [2] granted
    int AdCoin = 0;                             // = 0  coins the advert offer grants
    int NeedPrice = 0;                          // = 0  coins the player is said to need
    std::vector<rc::Ref<rc::GameObject>> AddSprite;  // advert offer decorations; [2] shows on its grant
    rc::Ref<rc::Button> ClickButton;            // the panel's main button
    rc::Ref<RewardedOffer> advertOffer;         // = none  the rewarded ad the advert offer is watched through; none: granted on the press
    std::string Scenerio;                       // "AD", "InAp", "DONE" or "NOSTORE"
    // How the button's caption is drawn (neither set: BtnText alone shows it). BtnShown shows
    // BtnText with the spaces at each line's ends trimmed, so its lines centre on each other;
    // Caption, which holds it, sits at captionBesideMark (anchor x) while the video mark shows
    // and in the button's middle once the mark is hidden.
    rc::Ref<rc::Text> BtnShown;
    rc::Ref<rc::RectTransform> Caption;
    float captionBesideMark = 0.5f;             // = 0.5

    static constexpr std::string_view kAdvert = "AD";
    static constexpr std::string_view kBundle = "InAp";
    static constexpr std::string_view kDone = "DONE";
    static constexpr std::string_view kNoStore = "NOSTORE";  // the bundle offer found no store to buy from

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    void UpdatePanel();
    void RewardOnUserActivity();
    void inappBallCheck();
    void TransactionDone();
    void CheckBundle();
    void AddSprites(bool enabled);
    // The main button: takes the offer shown, and closes the panel once it is over.
    void ClickOffer();

    static void Register(rc::TypeRegistry& types);

private:
    const std::string& Title(size_t i) const;
    void Say(const std::string& title, const std::string& description, const std::string& button);
    void ShowCaption(const std::string& button);
    void PlaceCaption();
};

} // namespace game
