#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/anim/ObjectPath.h"
#include "engine/input/Input.h"
#include "engine/ui/Ui.h"
#include "game/ads/RewardedOffer.h"
#include "tests/game/ads/AdRig.h"

using namespace rc;

namespace {

// The menu's banner at the foot of windows of every shape, and the controls of the screens
// that show under it: the main screen, the settings panel and the ball shop. A player must see
// and reach each control, so none lies under the banner or off the window.
struct WindowCase {
    const char* name;
    Vec2 window;
    Vec2 banner;  // its size on screen: the reference 960x150 at the scale of the game's canvases
};

void PrintTo(const WindowCase& c, std::ostream* out) { *out << c.name; }

const WindowCase kWindows[] = {
    {"Phone540x960", {540, 960}, {480, 75}},
    {"Small360x640", {360, 640}, {320, 50}},
    {"Reference1080x1920", {1080, 1920}, {960, 150}},
    // Wider than the phone: the game's layout fits the height, and so does the banner.
    {"Landscape900x600", {900, 600}, {300, 46.875f}},
    {"Square1000x1000", {1000, 1000}, {500, 78.125f}},
    {"Wide800x1000", {800, 1000}, {500, 78.125f}},
    // Taller than the phone: both fit the width.
    {"Tall540x1200", {540, 1200}, {480, 75}},
};

bool Overlap(const Rect& a, const Rect& b) {
    // A pixel's worth of shared edge is no overlap.
    return a.x + 0.5f < b.x + b.width && b.x + 0.5f < a.x + a.width && a.y + 0.5f < b.y + b.height && b.y + 0.5f < a.y + a.height;
}

std::string Show(const Rect& r) {
    std::ostringstream out;
    out << "(" << r.x << ", " << r.y << ") " << r.width << "x" << r.height;
    return out.str();
}

struct MenuRig : test::AdRig {
    UiSystem* ui = nullptr;

    explicit MenuRig(Vec2 window) : test::AdRig("fill-all") {
        e.Service<Input>()->screenSize = window;
        EXPECT_TRUE(Start());
        Seconds(6);  // consent, the app-open ad, the hand-over to the menu
        EXPECT_EQ(scene(), "Main Menu");
        net.CloseShowing();
        Seconds(1);
        ui = e.Service<UiSystem>();
    }
    void Open(const char* button) {
        GameObject* go = e.FindPath(button);
        ASSERT_TRUE(go) << button;
        ASSERT_TRUE(ui->Press(*go)) << button;
        Seconds(1.5);  // the panel's opening transition
    }
    // Where the ad overlay draws the small banner; none while it draws none.
    std::optional<Rect> Banner() const {
        for (const UiElement& el : ui->elements())
            if (const GameObject* go = el.object.get(); go && go->name == "Banner" && ObjectPath(*go).starts_with("Ad")) return el.rect;
        return std::nullopt;
    }
    // Every control of the game's canvases on screen now, with its rectangle.
    std::vector<std::pair<std::string, Rect>> Controls() const {
        std::vector<std::pair<std::string, Rect>> out;
        for (const UiElement& el : ui->elements()) {
            const GameObject* go = el.object.get();
            if (!el.control || !go || !go->activeInHierarchy()) continue;
            std::string path = ObjectPath(*go);
            if (!path.starts_with("Canvas/")) continue;
            out.emplace_back(std::move(path), el.rect);
        }
        return out;
    }
};

class BannerClearance : public ::testing::TestWithParam<WindowCase> {};

TEST_P(BannerClearance, NoControlOfTheMenuTheSettingsOrTheShopLiesUnderTheBannerOrOffTheWindow) {
    const WindowCase& c = GetParam();
    MenuRig r(c.window);
    std::optional<Rect> shown = r.Banner();
    ASSERT_TRUE(shown) << "the menu shows its banner";
    EXPECT_NEAR(shown->width, c.banner.x, 0.01f);
    EXPECT_NEAR(shown->height, c.banner.y, 0.01f);
    EXPECT_NEAR(shown->y, 0, 0.01f) << "at the foot of the window";
    EXPECT_NEAR(shown->x + shown->width / 2, c.window.x / 2, 0.01f) << "in the middle";
    const Rect window{0, 0, c.window.x, c.window.y};

    const struct {
        const char* screen;
        const char* opener;  // the control that opens it; none for the main screen
        const char* close;
    } screens[] = {
        {"main screen", nullptr, nullptr},
        {"settings", "Canvas/MainButtons/SettingsButton", "Canvas/Settings/Card/Close"},
        {"shop", "Canvas/MainButtons/ShopButton", "Canvas/Shop/TopBar/Close"},
    };
    for (const auto& s : screens) {
        SCOPED_TRACE(s.screen);
        if (s.opener) r.Open(s.opener);
        auto controls = r.Controls();
        EXPECT_GE(controls.size(), 3u);
        for (const auto& [path, rect] : controls) {
            EXPECT_FALSE(Overlap(rect, *shown)) << path << " at " << Show(rect) << " lies under the banner at " << Show(*shown);
            EXPECT_TRUE(rect.x >= -0.5f && rect.y >= -0.5f && rect.x + rect.width <= window.width + 0.5f &&
                        rect.y + rect.height <= window.height + 0.5f)
                << path << " at " << Show(rect) << " leaves the window";
        }
        if (s.close) r.Open(s.close);
    }
}

// The line that tells why the coin reward gave nothing lies over no control of the main
// screen (nor its caption or icon) and inside the window.
TEST_P(BannerClearance, TheCoinRewardsStatusLineCoversNoControlOfTheMainScreen) {
    const WindowCase& c = GetParam();
    MenuRig r(c.window);
    GameObject* button = r.e.FindPath("Canvas/MainButtons/RewardButton");
    ASSERT_TRUE(button);
    auto* offer = button->GetComponent<game::RewardedOffer>();
    ASSERT_TRUE(offer && offer->status);
    GameObject* line = offer->statusBox ? offer->statusBox.get() : &offer->status->gameObject();
    offer->status->text = offer->notReadyText;
    line->SetActive(true);
    r.Frames(1);
    std::optional<Rect> shown = r.ui->ScreenRect(*line);
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->x >= -0.5f && shown->y >= -0.5f && shown->x + shown->width <= c.window.x + 0.5f &&
                shown->y + shown->height <= c.window.y + 0.5f)
        << Show(*shown) << " leaves the window";
    std::vector<const GameObject*> controls;
    for (const UiElement& el : r.ui->elements())
        if (el.control && el.object.get()) controls.push_back(el.object.get());
    for (const UiElement& el : r.ui->elements()) {
        const GameObject* go = el.object.get();
        if (!go || !go->activeInHierarchy() || el.rect.width <= 0) continue;
        // A control, or a part of one (its caption, its icon), other than what holds the line.
        const GameObject* owner = nullptr;
        for (const Transform* t = &go->transform(); t && !owner; t = t->parent())
            for (const GameObject* ctl : controls)
                if (&t->gameObject() == ctl) owner = ctl;
        if (!owner) continue;
        bool holdsLine = false;
        for (const Transform* t = &line->transform(); t; t = t->parent()) holdsLine = holdsLine || &t->gameObject() == go;
        if (holdsLine) continue;
        EXPECT_FALSE(Overlap(el.rect, *shown)) << ObjectPath(*go) << " at " << Show(el.rect) << " lies under the line at " << Show(*shown);
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, BannerClearance, ::testing::ValuesIn(kWindows), [](const auto& info) { return std::string(info.param.name); });

} // namespace
