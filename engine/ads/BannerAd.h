#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/ads/AdTypes.h"

namespace rc {

class AdNetwork;

// Handlers of a banner's events; set the ones you need. Raised from the engine's frame.
struct BannerEvents {
    std::function<void()> onLoaded;
    std::function<void(const AdError&)> onLoadFailed;
    std::function<void(const AdPaid&)> onPaid;
    std::function<void()> onImpression;
    std::function<void()> onClicked;
    std::function<void()> onOpened;   // the click's landing page opened over the app
    std::function<void()> onClosed;   // and closed again
};

// A banner view: a rectangle of a fixed size at a screen position, drawn over the game.
// Created shown-nothing; it draws only while shown and holding a loaded ad.
class BannerAd {
public:
    const std::string& adUnitId() const { return adUnitId_; }
    AdSize size() const { return size_; }
    AdPosition position() const { return position_; }
    std::optional<AdResponse> responseInfo() const { return response_; }

    // Loads an ad into the view (replacing the one it held); onLoaded or onLoadFailed follows.
    void Load(const AdRequest& request);
    void Show();
    void Hide();
    // Takes it off screen for good; it raises nothing afterwards.
    void Destroy();

    bool visible() const { return visible_; }
    bool loaded() const { return response_.has_value(); }
    bool destroyed() const { return destroyed_; }

    BannerEvents events;

    BannerAd(AdNetwork& network, std::string adUnitId, AdSize size, AdPosition position, int64_t id);

private:
    friend class AdNetwork;
    AdNetwork* network_;  // none once the network is gone
    std::string adUnitId_;
    AdSize size_;
    AdPosition position_;
    int64_t id_;
    int64_t loadSerial_ = 0;  // a newer load makes the older one's answer moot
    std::optional<AdResponse> response_;
    bool visible_ = false;
    bool destroyed_ = false;
    bool impressionCounted_ = false;  // one impression per loaded ad shown
};

} // namespace rc
