/*
 * Mirrors the ad network's state into UI objects and turns touches and keys back into calls on the
 * network. Each Sync asks the network what is showing, builds the two canvases once something
 * needs them, fits them to the window, then switches or creates objects to match. HandleInput
 * works the other way: it tests touches against the objects Sync left behind and reports closes,
 * clicks and consent answers. It never changes those objects' visibility itself; that follows in
 * the next Sync. Cached keys and slots keep the per-frame work small.
 */
#include "engine/ads/AdOverlay.h"

#include <algorithm>
#include <cmath>

#include "engine/ads/AdNetwork.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiSystem.h"

namespace rc {

namespace {

// One look for every placeholder: a yellow "Test ad" mark nobody takes for a real ad.
const Color kMark{1.0f, 0.80f, 0.10f, 1};
const Color kInk{0.10f, 0.10f, 0.14f, 1};
const Color kBackdrop{0.10f, 0.12f, 0.20f, 1};
const Color kCard{0.98f, 0.97f, 0.92f, 1};
const Color kCloseReady{0.95f, 0.95f, 0.95f, 1};
const Color kCloseWaiting{0.40f, 0.42f, 0.48f, 1};
const Color kConsent{0.20f, 0.65f, 0.30f, 1};
const Color kDecline{0.55f, 0.55f, 0.60f, 1};

// With equal anchors the two offsets are the corners measured from that point, so their difference
// is the size. With spread anchors and the default zero offsets the element fills that share of
// its parent.
GameObject* Element(Engine& engine, const char* name, GameObject& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 offsetMin = Vec2(0),
                    Vec2 offsetMax = Vec2(0)) {
    GameObject* go = engine.CreateObject(name, &parent.transform());
    auto* rect = go->AddComponent<RectTransform>();
    rect->anchorMin = anchorMin;
    rect->anchorMax = anchorMax;
    rect->offsetMin = offsetMin;
    rect->offsetMax = offsetMax;
    return go;
}

Image* Fill(GameObject& go, Color color) {
    auto* image = go.AddComponent<Image>();
    image->color = color;
    return image;
}

Text* Label(Engine& engine, const char* name, GameObject& parent, std::string text, float size, Color color, Vec2 anchorMin = Vec2(0),
            Vec2 anchorMax = Vec2(1)) {
    GameObject* go = Element(engine, name, parent, anchorMin, anchorMax);
    auto* label = go->AddComponent<Text>();
    label->text = std::move(text);
    label->fontSize = size;
    label->color = color;
    label->alignment = TextAlignment::MiddleCenter;
    return label;
}

// The point serves as both anchor and pivot in MakeBanner, with y = 1 at the top edge. A value
// outside the enum falls back to bottom centre.
Vec2 AnchorOf(AdPosition position) {
    switch (position) {
    case AdPosition::Top: return {0.5f, 1};
    case AdPosition::Bottom: return {0.5f, 0};
    case AdPosition::TopLeft: return {0, 1};
    case AdPosition::TopRight: return {1, 1};
    case AdPosition::BottomLeft: return {0, 0};
    case AdPosition::BottomRight: return {1, 0};
    case AdPosition::Center: return {0.5f, 0.5f};
    }
    return {0.5f, 0};
}

const char* FormatTitle(AdFormat format) {
    switch (format) {
    case AdFormat::Interstitial: return "Interstitial";
    case AdFormat::Rewarded: return "Rewarded video";
    case AdFormat::AppOpen: return "App open";
    case AdFormat::Banner: return "Banner";
    }
    return "";
}

// The card and the form are laid out at a fixed size in reference pixels, the size they have on
// a portrait phone, and shrink as one piece where the window is short (a landscape window), so
// their texts keep to their boxes instead of spilling over each other.
const Vec2 kCardSize{907.2f, 844.8f};
const Vec2 kFormSize{950.4f, 768};
constexpr float kMaxWidthShare = 0.94f;   // of the reference width, at most
constexpr float kMaxHeightShare = 0.62f;  // of the reference height, at most

// Both anchors sit on the parent's middle and the offsets are half the size each way, so kCardSize
// spans -453.6 to 453.6 across and -422.4 to 422.4 up.
GameObject* Centred(Engine& engine, const char* name, GameObject& parent, Vec2 size) {
    return Element(engine, name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, -size / 2.f, size / 2.f);
}

// Runs every frame through Fit, so the transform is written only when the factor differs. A null
// object is skipped.
void SetScale(GameObject* go, float k) {
    if (go && go->transform().localScale() != Vec3(k, k, 1)) go->transform().SetLocalScale({k, k, 1});
}

// Rounds up so a countdown reads 1 until its time is really over: 4.2 gives 5, and a negative rest
// gives 0. The small subtraction stops rounding noise from adding a second, as 3.0000000005 would
// otherwise give 4.
int WholeSecondsLeft(double seconds) { return std::max(0, static_cast<int>(std::ceil(seconds - 1e-9))); }

} // namespace

// Leaves the full-screen part and the form inactive, for SyncFullScreen to switch on. It returns
// early only if both roots still exist, so a caller that lost one must clear both first.
bool AdOverlay::Build(Engine& engine) {
    if (root_ && bannerRoot_) return true;
    GameObject* banners = engine.CreateObject(kBannerRootName);
    engine.DontDestroyOnLoad(banners);
    auto* bannerCanvas = banners->AddComponent<Canvas>();
    bannerCanvas->sortingOrder = kBannerSortingOrder;
    bannerCanvas->expand = true;
    bannerRoot_ = banners;
    // Stretched over the whole canvas, so a banner's anchor point is a point of the screen.
    bannerLayer_ = Element(engine, "Banners", *banners, {0, 0}, {1, 1});

    GameObject* root = engine.CreateObject(kRootName);
    engine.DontDestroyOnLoad(root);
    root->AddComponent<Canvas>()->sortingOrder = kSortingOrder;
    root_ = root;

    GameObject* full = Element(engine, "FullScreen", *root, {0, 0}, {1, 1});
    Fill(*full, kBackdrop);
    // Anchored to the top left corner: 340 by 110 units, 40 in from both edges.
    GameObject* badge = Element(engine, "Badge", *full, {0, 1}, {0, 1}, {40, -150}, {380, -40});
    badge->GetComponent<RectTransform>()->pivot = {0, 1};  // shrinks into its corner
    Fill(*badge, kMark);
    Label(engine, "Text", *badge, "Test ad", 64, kInk);
    GameObject* card = Centred(engine, "Card", *full, kCardSize);
    Fill(*card, kCard);
    Label(engine, "Title", *card, "Test ad", 110, kInk, {0, 0.7f}, {1, 0.95f});
    // Blank here; SyncFullScreen writes it when it sees an ad's format.
    formatText_ = Label(engine, "Format", *card, "", 64, kInk, {0, 0.52f}, {1, 0.7f});
    Label(engine, "Note", *card, "A placeholder of the simulated ad network.", 40, kInk, {0, 0.35f}, {1, 0.5f});
    statusText_ = Label(engine, "Status", *card, "", 48, kInk, {0, 0.08f}, {1, 0.3f});
    // A 160 by 160 square, 40 in from the top and right edges. Its pivot on the same corner keeps
    // that corner in place when Fit shrinks it.
    GameObject* close = Element(engine, "Close", *full, {1, 1}, {1, 1}, {-200, -200}, {-40, -40});
    close->GetComponent<RectTransform>()->pivot = {1, 1};
    Fill(*close, kCloseWaiting);
    closeText_ = Label(engine, "Text", *close, "X", 96, kInk);
    fullScreen_ = full;
    card_ = card;
    badge_ = badge;
    closeButton_ = close;
    full->SetActive(false);

    GameObject* form = Element(engine, "ConsentForm", *root, {0, 0}, {1, 1});
    Fill(*form, Color(0, 0, 0, 0.65f));
    GameObject* panel = Centred(engine, "Panel", *form, kFormSize);
    Fill(*panel, kCard);
    Label(engine, "Title", *panel, "Your privacy", 80, kInk, {0, 0.78f}, {1, 0.95f});
    Label(engine, "Body", *panel, "This game shows test ads from a\nsimulated ad network. May it use\nyour data to choose them?", 44, kInk,
          {0.05f, 0.4f}, {0.95f, 0.78f});
    GameObject* yes = Element(engine, "Consent", *panel, {0.06f, 0.08f}, {0.48f, 0.3f});
    Fill(*yes, kConsent);
    // Gives ShowPressed something to scale, so that the label shrinks together with its button.
    yes->AddComponent<UiGroup>();
    Label(engine, "Text", *yes, "Consent", 52, Color(1, 1, 1, 1));
    GameObject* no = Element(engine, "DoNotConsent", *panel, {0.52f, 0.08f}, {0.94f, 0.3f});
    Fill(*no, kDecline);
    no->AddComponent<UiGroup>();
    Label(engine, "Text", *no, "Do not consent", 44, Color(1, 1, 1, 1));
    form_ = form;
    panel_ = panel;
    consentButton_ = yes;
    declineButton_ = no;
    form->SetActive(false);
    return true;
}

GameObject* AdOverlay::MakeBanner(Engine& engine, const BannerAd& banner) {
    const Vec2 size = AdSizePixels(banner.size());
    const Vec2 anchor = AnchorOf(banner.position());
    // The offsets spread the size around the anchor so that the banner stays inside the screen. At
    // Top, anchor {0.5, 1}, a banner of w by h runs from (-w/2, -h) to (w/2, 0), hanging from the
    // upper edge.
    GameObject* go = Element(engine, banner.size() == AdSize::MediumRectangle ? "MediumRectangle" : "Banner", *bannerLayer_.get(), anchor, anchor,
                             -size * anchor, size * (Vec2(1) - anchor));
    go->GetComponent<RectTransform>()->pivot = anchor;
    Fill(*go, kMark);
    const bool medium = banner.size() == AdSize::MediumRectangle;
    Label(engine, "Text", *go, medium ? "Test ad\nmedium rectangle" : "Test ad - banner", medium ? 72 : 56, kInk);
    return go;
}

void AdOverlay::SetText(Text* text, const std::string& value) {
    if (text && text->text != value) text->text = value;
}

// The ad and the form are switched independently, and only on a change of state. The rest runs
// only while an ad is up.
void AdOverlay::SyncFullScreen(AdNetwork& network) {
    const FullScreenAd* ad = network.showing();
    if (fullScreen_->activeSelf() != (ad != nullptr)) fullScreen_->SetActive(ad != nullptr);
    const bool form = network.consent().formShowing();
    if (form_->activeSelf() != form) form_->SetActive(form);
    if (!ad) {
        // Forgetting both caches makes the next ad write its texts even if it has the same format
        // and countdown as the last.
        shownFormat_ = -1;
        statusKey_ = -1;
        return;
    }
    if (shownFormat_ != static_cast<int>(ad->format())) {
        shownFormat_ = static_cast<int>(ad->format());
        SetText(formatText_.get(), FormatTitle(ad->format()));
    }
    const AdProfile& p = network.profile();
    const double up = network.showingSeconds();
    const bool closable = network.showingClosable();
    // The status line changes once a second at most; the key says what it shows.
    int64_t key = 0;
    // Stays empty when the key is unchanged, which spares building a string each frame; it is read
    // only after the key has been found different.
    std::string status;
    if (ad->format() == AdFormat::Rewarded && !network.showingWatched()) {
        int left = WholeSecondsLeft(p.rewardedSeconds - up);
        // Doubling leaves the lowest bit for closable: 12 seconds left gives 1024 while closing is
        // barred and 1025 once it is allowed. The three branches start at 1000, 2000 and 3000 to
        // keep their keys apart.
        key = 1000 + left * 2 + (closable ? 1 : 0);
        if (key != statusKey_)
            status = "Reward in " + std::to_string(left) + " s" + (closable ? "\nClosing now earns nothing" : "");
    } else if (!closable) {
        int left = WholeSecondsLeft(p.minimumSeconds - up);
        key = 2000 + left;
        if (key != statusKey_) status = "You can close this ad in " + std::to_string(left) + " s";
    } else {
        key = network.showingWatched() ? 3001 : 3000;
        if (key != statusKey_) status = std::string(network.showingWatched() ? "Reward earned\n" : "") + "Tap X or press Esc to close";
    }
    if (key != statusKey_) {
        statusKey_ = key;
        SetText(statusText_.get(), status);
        // Can sit behind the key check because a change of closable always changes the key,
        // through the low bit or by moving to another branch.
        if (auto* image = closeButton_->GetComponent<Image>()) image->color = closable ? kCloseReady : kCloseWaiting;
    }
}

// Relies on Sync having just filled visible_. Slots are matched by address, and only banners from
// that fresh list are dereferenced, since a slot's own pointer may outlive its banner.
void AdOverlay::SyncBanners(AdNetwork& network) {
    // A slot whose banner is no longer shown goes; one appears for each newly shown banner.
    for (BannerSlot& slot : banners_) {
        bool still = std::find(visible_.begin(), visible_.end(), slot.banner) != visible_.end();
        // A slot that lost its object is dropped as well, so the loop below draws its banner anew
        // if it is still visible.
        if (!still || !slot.object) {
            if (GameObject* go = slot.object.get()) network.engine().Destroy(go);
            slot.banner = nullptr;
        }
    }
    std::erase_if(banners_, [](const BannerSlot& s) { return s.banner == nullptr; });
    for (const BannerAd* banner : visible_) {
        bool drawn = std::any_of(banners_.begin(), banners_.end(), [&](const BannerSlot& s) { return s.banner == banner; });
        if (!drawn) banners_.push_back({banner, MakeBanner(network.engine(), *banner)});
    }
}

void AdOverlay::Sync(AdNetwork& network) {
    // Comes first because both the test below and SyncBanners read this list.
    network.CollectVisibleBanners(visible_);
    const bool needed = network.showing() || network.consent().formShowing() || !visible_.empty();
    if (!root_ || !bannerRoot_) {
        if (!needed) return;
        // Rebuilt from nothing if something destroyed the objects (a test clearing the scene).
        for (Ref<GameObject>* left : {&root_, &bannerRoot_})
            if (GameObject* go = left->get()) network.engine().Destroy(go);
        // The loop above removed whichever root survived, so the pair is always rebuilt together.
        // The slots go too, as their objects hung under the old banner root.
        root_ = nullptr;
        bannerRoot_ = nullptr;
        fullScreen_ = nullptr;
        banners_.clear();
        Build(network.engine());
    }
    if (!fullScreen_ || !form_ || !bannerLayer_) return;
    Fit(network.engine());
    SyncFullScreen(network);
    SyncBanners(network);
}

void AdOverlay::Fit(Engine& engine) {
    auto* ui = engine.Service<UiSystem>();
    auto* canvas = root_ ? root_->GetComponent<Canvas>() : nullptr;
    if (!ui || !canvas) return;
    const Vec2 screen = ui->screenSize();
    const float s = canvas->ScaleFor(screen);
    // Written as a negation so that a NaN scale is refused along with zero and negatives, before
    // the division.
    if (!(s > 0)) return;
    // The window measured in the canvas's own units: 1920 by 1080 pixels at a scale of 0.5 is 3840
    // by 2160.
    const Vec2 reference = screen / s;
    auto fit = [&](Vec2 size) {
        // The tightest limit wins, and the 1 prevents enlarging. With a reference height of 1080
        // and ample width the card gets 0.62 * 1080 / 844.8 = about 0.79.
        return std::min({1.f, kMaxWidthShare * reference.x / size.x, kMaxHeightShare * reference.y / size.y});
    };
    const float card = fit(kCardSize);
    SetScale(card_.get(), card);
    SetScale(badge_.get(), card);
    SetScale(closeButton_.get(), card);
    SetScale(panel_.get(), fit(kFormSize));
}

void AdOverlay::ShowPressed(GameObject* button, Color base, bool on) {
    if (!button) return;
    // The look every button of the game has while held.
    static const Button skin;
    // Tints from the base colour each time, not from the current one, so repeated calls while held
    // don't darken it further.
    if (auto* image = button->GetComponent<Image>()) image->color = on ? base * skin.pressedColor : base;
    if (auto* group = button->GetComponent<UiGroup>()) group->scale = on ? skin.pressedScale : 1.f;
}

// Null, inactive or unlaid-out objects count as not hit, so callers can pass a reference that may
// have gone.
bool AdOverlay::Hit(const GameObject* go, Vec2 pixel) const {
    if (!go || !go->activeInHierarchy()) return false;
    auto* engineUi = go->engine().Service<UiSystem>();
    if (!engineUi) return false;
    std::optional<Rect> rect = engineUi->ScreenRect(*go);
    return rect && rect->Contains(pixel);
}

void AdOverlay::Hold(Engine& engine, bool on) {
    if (holding_ == on) return;
    holding_ = on;
    if (auto* input = engine.Service<Input>()) input->SetHeld(on);
}

// Strict precedence: a full-screen ad takes the input, then the form, then the banners. The hold
// is updated before any early return, so it is also released once neither of the first two shows.
void AdOverlay::HandleInput(AdNetwork& network) {
    Engine& engine = network.engine();
    const bool fullScreen = network.showing() != nullptr;
    const bool form = network.consent().formShowing();
    Hold(engine, fullScreen || form);
    Input* input = engine.Service<Input>();
    if (!input || !root_) return;

    if (fullScreen) {
        bool closeAsked = input->HeldKeyDown(Key::Escape) || input->HeldKeyDown(Key::Space);
        for (const Touch& t : input->HeldTouches()) {
            if (t.phase != TouchPhase::Ended) continue;
            if (Hit(closeButton_.get(), t.position))
                closeAsked = true;
            else
                network.ClickShowing();
        }
        // Before its minimum time the close control does nothing, as on a phone.
        if (closeAsked && network.showingClosable()) network.CloseShowing(false);
        // Returns even if the ad was just closed, so the same tap cannot also reach the form or a
        // banner beneath.
        return;
    }
    if (form) {
        // A finger that went down on an answer shows it pressed while it stays over it.
        GameObject* held = nullptr;
        for (const Touch& t : input->HeldTouches()) {
            if (t.phase == TouchPhase::Began) {
                // Remembered across frames, since later phases of the touch must be compared with
                // where it began. A touch that starts elsewhere clears it.
                downOn_ = Hit(consentButton_.get(), t.position) ? consentButton_ : Hit(declineButton_.get(), t.position) ? declineButton_ : nullptr;
            }
            if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled && downOn_ && Hit(downOn_.get(), t.position)) held = downOn_.get();
        }
        ShowPressed(consentButton_.get(), kConsent, held && held == consentButton_.get());
        ShowPressed(declineButton_.get(), kDecline, held && held == declineButton_.get());
        for (const Touch& t : input->HeldTouches()) {
            if (t.phase != TouchPhase::Ended) continue;
            if (Hit(consentButton_.get(), t.position)) {
                network.consent().AnswerForm(true);
                // Stops after one answer, so a second finger lifted in the same frame cannot
                // answer again.
                break;
            }
            if (Hit(declineButton_.get(), t.position)) {
                network.consent().AnswerForm(false);
                break;
            }
        }
        return;
    }
    // Nothing is held here, so this reads the ordinary touches rather than the held ones. A tap
    // counts on release over the banner's object.
    for (const BannerSlot& slot : banners_) {
        for (int i = 0; i < input->touchCount(); ++i) {
            Touch t = input->GetTouch(i);
            if (t.phase == TouchPhase::Ended && Hit(slot.object.get(), t.position)) network.ClickBanner(slot.banner);
        }
    }
}

} // namespace rc
