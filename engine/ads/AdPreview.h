#pragma once
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"

namespace rc {

class BannerAd;
class FullScreenAd;
class TypeRegistry;

// Puts the simulated ads on screen by themselves, for looking at them in a window (and for the
// window tests): gathers consent, starts the network, then shows a banner and a full-screen ad.
class AdPreview : public Behaviour {
public:
    std::string format = "interstitial";  // = "interstitial"  // "interstitial", "rewarded", "appOpen" or "" for none
    std::string banner = "banner";        // = "banner"        // "banner", "mediumRectangle" or "" for none
    std::string bannerPosition = "bottom"; // = "bottom"       // top, bottom, topLeft, topRight, bottomLeft, bottomRight, center

    void Start() override;
    static void Register(TypeRegistry& types);

private:
    void ShowAds();

    std::shared_ptr<BannerAd> banner_;
    std::shared_ptr<FullScreenAd> ad_;
};

} // namespace rc
