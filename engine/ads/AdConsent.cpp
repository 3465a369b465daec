#include "engine/ads/AdConsent.h"

#include "engine/ads/AdNetwork.h"

namespace rc {

bool AdConsent::CanRequestAds() const {
    if (canRequest_) return *canRequest_;
    return network_.profile().canRequestAdsAtStart;
}

void AdConsent::Gather(GatherCallback done) {
    waiting_.push_back(std::move(done));
    if (waiting_.size() == 1) network_.StartConsent(serial_);
}

void AdConsent::Reset() {
    ++serial_;
    status_ = ConsentStatus::Unknown;
    canRequest_ = false;
    formShowing_ = false;
    // Whoever waited on the gathering that the reset cut off hears nothing: a new Gather follows.
    waiting_.clear();
}

bool AdConsent::AnswerForm(bool consent) {
    if (!formShowing_) return false;
    formShowing_ = false;
    const int64_t serial = serial_;
    // The answer reaches the callbacks from the next frame, like every other answer.
    network_.Schedule(0, [this, serial, consent] {
        if (serial_ == serial) Finish(consent ? ConsentStatus::Obtained : ConsentStatus::Declined, consent, std::nullopt);
    });
    return true;
}

void AdConsent::Finish(ConsentStatus status, bool canRequest, std::optional<std::string> error) {
    status_ = status;
    canRequest_ = canRequest;
    formShowing_ = false;
    std::vector<GatherCallback> callbacks;
    callbacks.swap(waiting_);
    for (auto& callback : callbacks)
        if (callback) callback(error);
}

} // namespace rc
