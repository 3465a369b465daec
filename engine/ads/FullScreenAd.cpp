/*
 * A handle that leaves the work to its AdNetwork: showing, the wall clock and removal all go
 * through network_, and each call checks that pointer first because it is null once the network is
 * gone.
 */
#include "engine/ads/FullScreenAd.h"

#include "engine/ads/AdNetwork.h"

namespace rc {

FullScreenAd::FullScreenAd(AdNetwork& network, Made made)
    : network_(&network),
      format_(made.format),
      adUnitId_(std::move(made.adUnitId)),
      response_(std::move(made.response)),
      reward_(std::move(made.reward)),
      id_(made.id),
      expiresAt_(made.expiresAt) {}

// An expiresAt_ of 0 never expires; the exact second of expiry already counts as expired.
bool FullScreenAd::expired() const { return network_ && expiresAt_ > 0 && network_->wallSeconds() >= expiresAt_; }

bool FullScreenAd::CanShow() const { return network_ && network_->CanShow(*this); }

void FullScreenAd::Show() { Show(nullptr); }

void FullScreenAd::Show(RewardCallback onReward) {
    if (destroyed_ || !network_) return;
    // Stored first, so the callback is in place when the network takes over.
    onReward_ = std::move(onReward);
    network_->ShowFullScreen(*this);
}

void FullScreenAd::Destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    onReward_ = nullptr;
    if (network_) network_->Forget(*this);
}

} // namespace rc
