#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/ads/AdTypes.h"

namespace rc {

class AdNetwork;

// Handlers of a full-screen ad's events; set the ones you need. Raised from the engine's frame,
// never inside a call of the game's.
struct FullScreenAdEvents {
    std::function<void(const AdPaid&)> onPaid;
    std::function<void()> onImpression;
    std::function<void()> onClicked;
    std::function<void()> onOpened;
    std::function<void()> onClosed;
    std::function<void(const AdError&)> onFailedToOpen;
};

// A loaded interstitial, rewarded or app-open ad, as the network's load callback hands it over.
// It shows once. After Destroy (or once the network is gone) it raises nothing and shows nothing.
class FullScreenAd {
public:
    using RewardCallback = std::function<void(const AdReward&)>;

    AdFormat format() const { return format_; }
    const std::string& adUnitId() const { return adUnitId_; }
    std::optional<AdResponse> responseInfo() const { return response_; }
    // The reward a rewarded ad grants when watched to its end (none for other formats).
    std::optional<AdReward> reward() const { return reward_; }

    // True when Show would put the ad on screen: loaded, not shown before, not expired,
    // not destroyed and no other full-screen ad showing.
    bool CanShow() const;
    // Puts the ad on screen; onOpened follows on a later frame, or onFailedToOpen.
    void Show();
    // A rewarded ad: onReward runs when the ad has played to its end (before onClosed).
    void Show(RewardCallback onReward);
    // Takes it off screen if it shows (no close event) and drops every pending event.
    void Destroy();
    bool destroyed() const { return destroyed_; }
    bool expired() const;

    FullScreenAdEvents events;

    // Made by AdNetwork only.
    struct Made {
        AdFormat format;
        std::string adUnitId;
        AdResponse response;
        std::optional<AdReward> reward;
        int64_t id = 0;
        double expiresAt = 0;  // wall-clock seconds; 0: never
    };
    FullScreenAd(AdNetwork& network, Made made);

private:
    friend class AdNetwork;
    AdNetwork* network_;  // none once the network is gone
    AdFormat format_;
    std::string adUnitId_;
    std::optional<AdResponse> response_;
    std::optional<AdReward> reward_;
    int64_t id_;
    double expiresAt_;
    bool shown_ = false;
    bool destroyed_ = false;
    RewardCallback onReward_;
};

} // namespace rc
