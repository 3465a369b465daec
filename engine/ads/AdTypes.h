#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/MathTypes.h"

namespace rc {

// The kinds of ad the network serves.
enum class AdFormat { Banner, Interstitial, Rewarded, AppOpen };
inline constexpr int kAdFormatCount = 4;
std::string_view AdFormatName(AdFormat format);  // "banner", "interstitial", "rewarded", "appOpen"

// What a load or a show failed with. ToString is the text form a game logs.
struct AdError {
    int code = 0;
    std::string message;
    std::string ToString() const;  // "Code 3: No fill."
};

// Error codes the simulated network uses (the profile may give others for no-fill).
namespace ad_error {
inline constexpr int kInternal = 0;
inline constexpr int kInvalidRequest = 1;
inline constexpr int kNetwork = 2;
inline constexpr int kNoFill = 3;
inline constexpr int kNotReady = 4;      // not initialised, or consent does not allow ads
inline constexpr int kAlreadyShown = 5;  // a full-screen ad shows once
inline constexpr int kExpired = 6;
inline constexpr int kAnotherShowing = 7;
inline constexpr int kShowFailed = 8;    // the profile's failure to show
} // namespace ad_error

// What a load asks for. Empty in this game; kept a struct so requests can grow.
struct AdRequest {};

// Revenue of one impression: value in micros of the currency.
struct AdPaid {
    int64_t value = 0;
    std::string currencyCode;
};

// What watching a rewarded ad to its end earns.
struct AdReward {
    std::string type;
    double amount = 0;
};

// Where a served ad came from. ToString is the text form a game logs.
struct AdResponse {
    std::string responseId;  // unique per served ad
    std::string network;     // the profile's name
    std::string ToString() const;  // "Response ID: sim-7, Network: fill-all"
};

// What a successful initialisation reports.
struct AdStartStatus {
    std::string network;   // the profile's name
    double latencySeconds = 0;
};

// Banner sizes, in pixels of the 1080x1920 reference screen.
enum class AdSize { Banner, MediumRectangle };
Vec2 AdSizePixels(AdSize size);  // Banner 960x150, MediumRectangle 900x750

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

// The consent component's state. Declined: the form was answered no, so ads may not be requested.
enum class ConsentStatus { Unknown, NotRequired, Required, Obtained, Declined };
std::string_view ConsentStatusName(ConsentStatus status);  // the enumerator's name: "Obtained"

} // namespace rc
