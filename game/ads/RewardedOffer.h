#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAction.h"

namespace game {

enum class RewardOutcome;

// A reward control's offer: its control runs Watch, which shows a rewarded ad and runs the
// reward (onRewarded) only when the ad was watched to its end. One grant per offer: an offer
// starts each time the object is enabled (repeatable: again after each grant).
//
// Where this run can show no ads at all (no ad manager, consent does not allow ads, the ad SDK
// failed to start) nothing can be watched, so the reward is granted on the press, and the
// offer shows freeCaption and hides adMark: the player is never told an ad is needed.
class RewardedOffer : public rc::Behaviour {
public:
    std::vector<rc::UiAction> onRewarded;  // = none  the reward's operations
    bool repeatable = false;               // = false  true: each watched ad grants again (the menu's coin reward)
    rc::Ref<rc::GameObject> adMark;        // = none  shown only when the offer needs an ad (video icon)
    rc::Ref<rc::Text> caption;             // = none  the control's caption
    std::string adCaption;                 // = ""  caption when an ad is needed; empty: caption left alone
    std::string freeCaption;               // = ""  caption when no ad can show; empty: caption left alone
    rc::Ref<rc::Text> status;              // = none  a line telling why nothing was granted
    rc::Ref<rc::GameObject> statusBox;     // = none  the line's backing: shown only while there is a line
    float statusSeconds = 0;               // = 0  real seconds a line stays up; 0: until the next press or offer
    std::string notReadyText = "No video ready yet. Try again in a moment.";
    std::string notWatchedText = "Watch the video to its end to get the reward.";

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void Watch();  // the control's operation
    bool needsAd() const;
    bool spent() const { return spent_; }
    bool waiting() const { return waiting_; }

    static void Register(rc::TypeRegistry& types);

private:
    void ShowMode();
    void Grant();
    void Heard(RewardOutcome outcome);
    void Say(const std::string& line);

    bool spent_ = false;
    bool waiting_ = false;
    int64_t offer_ = 0;  // a late answer for an offer that has ended is ignored
    float statusLeft_ = 0;  // real seconds until the line goes; 0: it stays
};

} // namespace game
