/*
 * Gives the ad types their text forms and pixel sizes.
 */
#include "engine/ads/AdTypes.h"

namespace rc {

// These words are also keys: the profile reader looks formats up by them and AdPreview matches its
// format field against them, so changing one changes what both accept.
std::string_view AdFormatName(AdFormat format) {
    switch (format) {
    case AdFormat::Banner: return "banner";
    case AdFormat::Interstitial: return "interstitial";
    case AdFormat::Rewarded: return "rewarded";
    case AdFormat::AppOpen: return "appOpen";
    }
    // Reached only by a value outside the enumerators, such as a cast integer; a switch without a
    // default lets compilers warn about a missing case.
    return "unknown";
}

std::string AdError::ToString() const {
    std::string text = "Code ";
    text += std::to_string(code);
    text += ": ";
    text += message;
    return text;
}

std::string AdResponse::ToString() const {
    std::string text = "Response ID: ";
    text += responseId;
    text += ", Network: ";
    text += network;
    return text;
}

Vec2 AdSizePixels(AdSize size) {
    // The common 320x50 and 300x250 units at three reference pixels per unit.
    return size == AdSize::MediumRectangle ? Vec2(900, 750) : Vec2(960, 150);
}

std::string_view ConsentStatusName(ConsentStatus status) {
    switch (status) {
    case ConsentStatus::Unknown: return "Unknown";
    case ConsentStatus::NotRequired: return "NotRequired";
    case ConsentStatus::Required: return "Required";
    case ConsentStatus::Obtained: return "Obtained";
    case ConsentStatus::Declined: return "Declined";
    }
    return "Unknown";
}

} // namespace rc
