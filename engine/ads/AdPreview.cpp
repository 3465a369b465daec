/*
 * Plays ads from three text fields, without any game code. Start chains consent, network start and
 * ShowAds, each running from the callback of the one before; refused consent or a failed start
 * logs a line and ends the chain. ShowAds puts up the banner first, then asks for one full-screen
 * ad and shows it when the load answers. The two shared pointers keep those ads alive between
 * frames.
 */
#include "engine/ads/AdPreview.h"

#include <optional>

#include "engine/ads/AdNetwork.h"
#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"

namespace rc {

namespace {

// Compares against AdFormatName, so the words accepted here are the ones a profile uses as format
// keys. "banner" gives none, as banners have their own field.
std::optional<AdFormat> FullScreenFormat(std::string_view name) {
    for (AdFormat f : {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::AppOpen})
        if (AdFormatName(f) == name) return f;
    return std::nullopt;
}

// The match is exact, case included: "topLeft" is found, "TopLeft" is not.
std::optional<AdPosition> PositionNamed(std::string_view name) {
    static constexpr std::pair<std::string_view, AdPosition> kNames[] = {
        {"top", AdPosition::Top},          {"bottom", AdPosition::Bottom},           {"topLeft", AdPosition::TopLeft},
        {"topRight", AdPosition::TopRight}, {"bottomLeft", AdPosition::BottomLeft}, {"bottomRight", AdPosition::BottomRight},
        {"center", AdPosition::Center},
    };
    for (const auto& [n, p] : kNames)
        if (n == name) return p;
    return std::nullopt;
}

} // namespace

void AdPreview::Start() {
    AdNetwork* ads = AdNetwork::Of(engine());
    if (!ads) {
        engine().log().Error("AdPreview: this run has no ad network");
        return;
    }
    ads->consent().Gather([this, ads](std::optional<std::string> error) {
        // An error does not end the chain. CanRequestAds alone decides, since a profile may allow
        // ads even when gathering fails.
        if (error) engine().log().Error("AdPreview: consent: " + *error);
        if (!ads->consent().CanRequestAds()) {
            engine().log().Info("AdPreview: consent allows no ads");
            return;
        }
        ads->Initialize([this](std::optional<AdStartStatus> status) {
            if (!status) {
                engine().log().Error("AdPreview: the network did not start");
                return;
            }
            ShowAds();
        });
    });
}

void AdPreview::ShowAds() {
    AdNetwork* ads = AdNetwork::Of(engine());
    if (!ads) return;
    if (!banner.empty()) {
        std::optional<AdPosition> position = PositionNamed(bannerPosition);
        if (!position) engine().log().Error("AdPreview: unknown banner position '" + bannerPosition + "'");
        // A misspelt size or position is logged but still shows a banner: the size falls back to
        // Banner, the position to Bottom.
        AdSize size = banner == "mediumRectangle" ? AdSize::MediumRectangle : AdSize::Banner;
        if (banner != "banner" && banner != "mediumRectangle") engine().log().Error("AdPreview: unknown banner size '" + banner + "'");
        banner_ = ads->CreateBanner("preview-banner", size, position.value_or(AdPosition::Bottom));
        banner_->Load(AdRequest{});
        // Need not wait for the load: it only marks the view visible, and drawing starts once an
        // ad is held.
        banner_->Show();
    }
    if (format.empty()) return;
    std::optional<AdFormat> f = FullScreenFormat(format);
    if (!f) {
        engine().log().Error("AdPreview: unknown format '" + format + "'");
        return;
    }
    ads->LoadFullScreen(*f, "preview-" + format, AdRequest{}, [this](std::shared_ptr<FullScreenAd> ad, std::optional<AdError> error) {
        if (!ad) {
            engine().log().Error("AdPreview: " + (error ? error->ToString() : std::string("no ad")));
            return;
        }
        // Stored before Show so the ad outlives this callback's own reference.
        ad_ = std::move(ad);
        ad_->Show([this](const AdReward& reward) { engine().log().Info("AdPreview: reward " + reward.type); });
    });
}

void AdPreview::Register(TypeRegistry& types) {
    types.Add<AdPreview>("AdPreview")
        .Field("format", &AdPreview::format)
        .Field("banner", &AdPreview::banner)
        .Field("bannerPosition", &AdPreview::bannerPosition);
}

} // namespace rc
