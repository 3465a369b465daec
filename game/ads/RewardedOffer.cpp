/*
 * Runs one rewarded offer from press to reward. Watch grants at once when no ad can be shown;
 * otherwise it asks the ad manager for one and waits, and the answer comes back through Heard,
 * which grants or says why not. The spent_ and waiting_ flags turn away further presses, and
 * offer_ ties an answer to the offer that asked for it.
 */
#include "game/ads/RewardedOffer.h"

#include "game/ads/ADManager.h"

namespace game {

bool RewardedOffer::needsAd() const {
    ADManager* ads = ADManager::Instance(engine());
    return ads && ads->CanShowAds();
}

void RewardedOffer::OnEnable() {
    ++offer_;
    spent_ = false;
    waiting_ = false;
    Say("");
    ShowMode();
    // The first request of a run would find no rewarded ad: fetch one while the offer is read.
    if (needsAd()) ADManager::Instance(engine())->PrepareRewardedAd();
}

void RewardedOffer::OnDisable() {
    // Counted up on disabling as well as enabling: an ad asked for under offer 4 finds 5 here, so
    // its answer runs no reward on a closed panel.
    ++offer_;
    waiting_ = false;
}

void RewardedOffer::ShowMode() {
    bool ad = needsAd();
    if (adMark) adMark->SetActive(ad);
    const std::string& text = ad ? adCaption : freeCaption;
    if (caption && !text.empty()) caption->text = text;
}

void RewardedOffer::Say(const std::string& line) {
    if (status) status->text = line;
    // Equality means the box is in the wrong state, shown without a line or hidden with one, so
    // SetActive is called only for a change.
    if (statusBox && statusBox->activeSelf() == line.empty()) statusBox->SetActive(!line.empty());
    statusLeft_ = line.empty() ? 0 : statusSeconds;
}

void RewardedOffer::Update() {
    // Real time: a line said on a paused game's panel goes as well.
    if (statusLeft_ <= 0) return;
    statusLeft_ -= engine().time().unscaledDeltaTime;
    if (statusLeft_ <= 0) Say("");
}

void RewardedOffer::Watch() {
    if (spent_ || waiting_) return;
    ADManager* ads = ADManager::Instance(engine());
    if (!ads || !ads->CanShowAds()) return Grant();
    // Set before the request: an answer given inside the call clears it in Heard, and setting it
    // afterwards would block later presses.
    waiting_ = true;
    Say("");
    // The answer may come after this object is gone, so the callback holds a reference it can test
    // instead of a bare this.
    rc::Ref<RewardedOffer> self(this);
    const int64_t offer = offer_;
    ads->ShowAdmobRewardedAd([self, offer](RewardOutcome outcome) {
        RewardedOffer* o = self.get();
        if (o && o->offer_ == offer) o->Heard(outcome);
    });
}

void RewardedOffer::Heard(RewardOutcome outcome) {
    waiting_ = false;
    switch (outcome) {
    case RewardOutcome::Earned: return Grant();
    case RewardOutcome::NotWatched: return Say(notWatchedText);
    case RewardOutcome::NotReady: return Say(notReadyText);
    }
}

void RewardedOffer::Grant() {
    if (spent_) return;
    // Marked before the actions run, so an action that leads back to Watch cannot grant a
    // single-use offer twice.
    spent_ = !repeatable;
    Say("");
    ShowMode();
    rc::InvokeActions(onRewarded);
}

void RewardedOffer::Register(rc::TypeRegistry& types) {
    types.Add<RewardedOffer>("RewardedOffer")
        .Field("onRewarded", &RewardedOffer::onRewarded)
        .Field("repeatable", &RewardedOffer::repeatable)
        .Field("adMark", &RewardedOffer::adMark)
        .Field("caption", &RewardedOffer::caption)
        .Field("adCaption", &RewardedOffer::adCaption)
        .Field("freeCaption", &RewardedOffer::freeCaption)
        .Field("status", &RewardedOffer::status)
        .Field("statusBox", &RewardedOffer::statusBox)
        .Field("statusSeconds", &RewardedOffer::statusSeconds, rc::FieldRange::AtLeast(0))
        .Field("notReadyText", &RewardedOffer::notReadyText)
        .Field("notWatchedText", &RewardedOffer::notWatchedText)
        .Op("Watch", &RewardedOffer::Watch);
}

} // namespace game
