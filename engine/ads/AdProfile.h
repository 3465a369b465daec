#pragma once
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/ads/AdTypes.h"

namespace rc {

class Log;

// How the consent gathering of a profile ends (headless; on the desktop a required form is
// answered by the player).
enum class ConsentOutcome { NotRequired, Obtained, Declined, Error };

// How the network answers one format.
struct AdFormatProfile {
    bool fill = true;                                       // = true   // false: every load fails with noFill
    AdError noFill{ad_error::kNoFill, "No fill."};          // the load error when fill is false
    double latencySeconds = 0.5;                            // = 0.5    // real seconds from load to its answer
    std::optional<AdError> showFailure;                     // = none   // every show fails to open with it
    double expirySeconds = 3600;                            // = 3600   // wall-clock seconds a loaded ad stays showable; 0: never expires
};

// An ad network profile: everything the simulated network decides, read from content/ads/.
// The defaults are the fill-all profile, which a broken profile falls back to.
struct AdProfile {
    std::string name = "fill-all";
    ConsentOutcome consent = ConsentOutcome::Obtained;           // = Obtained
    std::string consentError = "Consent form unavailable.";       // the error text of ConsentOutcome::Error
    std::optional<bool> canRequestAds;                            // = by outcome // after gathering: none = true for NotRequired/Obtained, false otherwise
    bool canRequestAdsAtStart = false;                            // = false  // consent kept from an earlier run
    double consentLatencySeconds = 0.5;                           // = 0.5    // real seconds until the headless answer
    bool initializes = true;                                      // = true   // false: initialisation reports no status
    double initLatencySeconds = 0.3;                              // = 0.3    // real seconds
    std::array<AdFormatProfile, kAdFormatCount> formats{};        // by AdFormat
    AdPaid paid{1500, "USD"};                                     // each impression's value
    AdReward reward{"coins", 1};                                  // what a rewarded ad grants
    double rewardedSeconds = 5;                                   // = 5      // real seconds a rewarded ad plays to its end
    double minimumSeconds = 2;                                    // = 2      // real seconds before the player may close a full-screen ad

    AdFormatProfile& format(AdFormat f) { return formats[static_cast<size_t>(f)]; }
    const AdFormatProfile& format(AdFormat f) const { return formats[static_cast<size_t>(f)]; }
    bool CanRequestAfterGathering() const;
};

// Reading a profile. Every fault is one error line "<file>: <JSON path>: <what>", and the
// result is then the fill-all defaults (named "fill-all").
namespace ad_profile {

// A name ("slow-network": contentDir/ads/slow-network.json) or a path to a .json file.
std::filesystem::path Resolve(std::string_view nameOrPath, const std::filesystem::path& contentDir);
AdProfile Load(std::string_view nameOrPath, const std::filesystem::path& contentDir, Log& log);
// text read as the file `shownName`; the profile's name is the file's stem.
AdProfile Parse(std::string_view text, const std::string& shownName, Log& log);

} // namespace ad_profile

} // namespace rc
