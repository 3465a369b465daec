#include "engine/ads/Ads.h"

#include "engine/core/Engine.h"

namespace rc {

AdNetwork& InstallAds(Engine& engine, const AdLayerOptions& options) {
    const auto& content = engine.resources().contentDir();
    // The built-in defaults are the fill-all profile: a content folder without one plays them
    // silently, while a profile asked for by name must be there.
    std::error_code ec;
    bool builtIn = options.profile == AdProfile{}.name && !std::filesystem::exists(ad_profile::Resolve(options.profile, content), ec);
    AdProfile profile = builtIn ? AdProfile{} : ad_profile::Load(options.profile, content, engine.log());
    auto network = std::make_unique<AdNetwork>(engine, std::move(profile));
    network->interactive = options.interactive;
    return engine.AddService(std::move(network));
}

void RegisterAdTypes(TypeRegistry& types) { AdPreview::Register(types); }

} // namespace rc
