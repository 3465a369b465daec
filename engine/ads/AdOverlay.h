#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"

namespace rc {

class AdNetwork;
class BannerAd;
class Engine;
class GameObject;
class Text;

// Draws the ads on screen as UI canvases above the game's (the banners on one, the full-screen
// placeholder and the consent form over them on another), and takes the input that a
// full-screen ad or the form is owed. Its objects are built the first time something shows and
// survive scene loads.
//
// A banner has a fixed size in the UI's units, as a phone's banner has in density-independent
// pixels: its canvas fits the whole reference screen as the game's canvases do (by the height
// on a window wider than the phone), so the banner keeps to the strip at the screen's foot that
// the game's layouts leave it. Scaled by the width, a landscape window's banner grew over the
// menu's bottom rows.
class AdOverlay {
public:
    static constexpr const char* kRootName = "AdOverlay";
    static constexpr const char* kBannerRootName = "AdBanners";
    static constexpr int32_t kSortingOrder = 30000;  // over every canvas of the game
    static constexpr int32_t kBannerSortingOrder = kSortingOrder - 1;  // over the game, under a full-screen ad

    // BeginFrame, after the input poll: taps and keys for the ad, the form and the banners.
    void HandleInput(AdNetwork& network);
    // Render, before the UI lays out: the objects follow what the network shows.
    void Sync(AdNetwork& network);
    // The overlay's root object, once built: for tests.
    const GameObject* root() const { return root_.get(); }
    const GameObject* bannerRoot() const { return bannerRoot_.get(); }

private:
    struct BannerSlot {
        const BannerAd* banner = nullptr;
        Ref<GameObject> object;
    };

    bool Build(Engine& engine);  // false when the objects cannot be made (no engine objects left)
    GameObject* MakeBanner(Engine& engine, const BannerAd& banner);
    void SyncFullScreen(AdNetwork& network);
    void SyncBanners(AdNetwork& network);
    void Fit(Engine& engine);  // shrinks the card and the form to what a short window has room for
    static void ShowPressed(GameObject* button, Color base, bool on);
    bool Hit(const GameObject* go, Vec2 pixel) const;
    void Hold(Engine& engine, bool on);
    static void SetText(Text* text, const std::string& value);

    Ref<GameObject> root_, bannerRoot_;
    Ref<GameObject> bannerLayer_, fullScreen_, card_, badge_, closeButton_, form_, panel_, consentButton_, declineButton_;
    Ref<GameObject> downOn_;  // the answer a finger went down on, while the form is up
    Ref<Text> formatText_, statusText_, closeText_;
    std::vector<BannerSlot> banners_;
    std::vector<const BannerAd*> visible_;  // scratch of SyncBanners
    bool holding_ = false;
    int shownFormat_ = -1;
    int64_t statusKey_ = -1;  // what the status line says, so it is set only on a change
};

} // namespace rc
