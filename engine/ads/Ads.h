#pragma once
// The public header of the ad layer: what a game file includes.
//
// A simulated advertising network with a consent component, driven by an ad network profile
// (content/ads/*.json). Usage, all on the main thread:
//
//   rc::AdNetwork* ads = rc::AdNetwork::Of(engine);       // none when the run has no ad layer
//   ads->SetRaiseEventsOnMainThread(true);
//   ads->consent().Gather([&](std::optional<std::string> error) {
//       if (error) log.Error("consent: " + *error);
//       log.Info(std::string(rc::ConsentStatusName(ads->consent().status())));
//       if (ads->consent().CanRequestAds()) ads->Initialize([&](std::optional<rc::AdStartStatus> s) { ... });
//   });
//   ads->LoadInterstitial("unit-id", rc::AdRequest{}, [&](std::shared_ptr<rc::FullScreenAd> ad, std::optional<rc::AdError> e) {
//       if (!ad) return;                       // e->ToString() says why
//       ad->events.onClosed = [&] { ... };     // onOpened, onImpression, onPaid, onClicked, onFailedToOpen
//       held = ad;
//   });
//   if (held && held->CanShow()) held->Show();            // a rewarded ad: held->Show([](const rc::AdReward& r) {...})
//   held->Destroy();                                       // raises nothing afterwards
//
//   std::shared_ptr<rc::BannerAd> banner = ads->CreateBanner("unit-id", rc::AdSize::Banner, rc::AdPosition::Bottom);
//   banner->events.onLoaded = [&] { ... };
//   banner->Load(rc::AdRequest{});
//   banner->Show(); banner->Hide(); banner->Destroy();
//
// Every callback arrives from the engine's frame on a later frame than the call that caused it,
// when the profile's latency in real seconds has passed, so it also arrives while the game's
// time scale is 0. On the desktop the ads are drawn over the game; a full-screen ad takes the
// input while it is up and closes with a click or a key after its minimum time.
#include "engine/ads/AdConsent.h"
#include "engine/ads/AdNetwork.h"
#include "engine/ads/AdPreview.h"
#include "engine/ads/AdProfile.h"
#include "engine/ads/AdTypes.h"
#include "engine/ads/BannerAd.h"
#include "engine/ads/FullScreenAd.h"

namespace rc {

class Engine;
class TypeRegistry;

struct AdLayerOptions {
    std::string profile = "fill-all";  // a name in content/ads/ or a path to a profile file
    bool interactive = false;          // desktop: a required consent form waits for the player
};

// Adds the AdNetwork service (after InstallInput, before InstallUi: a full-screen ad takes the
// frame's input before the UI and the game see it), with the profile read from the content.
AdNetwork& InstallAds(Engine& engine, const AdLayerOptions& options);
// AdPreview.
void RegisterAdTypes(TypeRegistry& types);

} // namespace rc
