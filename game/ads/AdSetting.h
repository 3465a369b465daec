#pragma once
#include <filesystem>
#include <memory>
#include <string>

namespace rc {
class Resources;
}

namespace game {

// The ad manager's settings asset: the advertising identifiers as the authors give them in
// content (resources/Ads/AdSetting.json, "kind": "adsettings"). Nothing of them is built in.
struct AdSetting {
    std::string AdmobAppID;              // the application's identifier; not read by the game
    std::string gpAdmobBannerID;         // small banner
    std::string gpAdmobBannerIDlarge;    // medium rectangle banner
    std::string gpAdmobInterstitialID1;  // interstitial
    std::string gpAdmobRewardedVideoID;  // rewarded
    std::string gpAdmobrewardedinitID;   // a second rewarded identifier; not read by the game
    std::string gpAdmobAppOpenID;        // app-open

    // Every field must be present as a string; the error names the file and the JSON path.
    static std::shared_ptr<const AdSetting> FromFile(const std::filesystem::path& file, std::string& error);
    static void RegisterLoader(rc::Resources& resources);
};

} // namespace game
