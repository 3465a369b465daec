#include "engine/ads/BannerAd.h"

#include "engine/ads/AdNetwork.h"

namespace rc {

BannerAd::BannerAd(AdNetwork& network, std::string adUnitId, AdSize size, AdPosition position, int64_t id)
    : network_(&network), adUnitId_(std::move(adUnitId)), size_(size), position_(position), id_(id) {}

void BannerAd::Load(const AdRequest&) {
    if (destroyed_ || !network_) return;
    network_->LoadBanner(*this);
}

void BannerAd::Show() {
    if (destroyed_) return;
    visible_ = true;
}

void BannerAd::Hide() { visible_ = false; }

void BannerAd::Destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    visible_ = false;
    response_.reset();
    ++loadSerial_;  // an answer on its way finds a newer serial and is dropped
}

} // namespace rc
