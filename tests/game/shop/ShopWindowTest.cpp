// The shop and its coin-shortfall panel drawn in a real window under Xvfb (Mesa's software
// GL), from the shipped menu scene with the panel opened in a copy of it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include <nlohmann/json.hpp>
#include <stb/stb_image.h>

#include "tests/support/RunProgram.h"
#include "tests/support/TestEngine.h"

namespace {

namespace fs = std::filesystem;

struct Rgb {
    int r = 0, g = 0, b = 0;
};

struct Shot {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
    std::string skipReason, failure, output;
    Rgb at(int x, int y) const {
        const uint8_t* p = pixels.data() + (static_cast<size_t>(y) * width + x) * 3;
        return {p[0], p[1], p[2]};
    }
    int Count(int x0, int y0, int x1, int y1, const std::function<bool(Rgb)>& pick) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += pick(at(x, y));
        return n;
    }
};

// The shipped content with the menu scene's shop panel (and, if asked, its shortfall panel)
// active from the start: every other file is the shipped one, through links.
void OpenShopCopy(const fs::path& dst, bool shortfall) {
    const fs::path src = ROLLCOURSE_CONTENT_DIR;
    fs::create_directories(dst / "scenes");
    for (const auto& e : fs::directory_iterator(src))
        if (e.path().filename() != "scenes") fs::create_directory_symlink(e.path(), dst / e.path().filename());
    for (const auto& e : fs::directory_iterator(src / "scenes"))
        if (e.path().filename() != "Main Menu.json") fs::create_symlink(e.path(), dst / "scenes" / e.path().filename());
    nlohmann::json doc = nlohmann::json::parse(std::ifstream(src / "scenes" / "Main Menu.json"));
    for (auto& object : doc["objects"]) {
        // The menu would show its main buttons at its start; the shop's button hides them.
        if (object.contains("components"))
            for (auto& component : object["components"])
                if (component["type"] == "MainMenuScript") component["fields"].erase("allButtons");
        if (object["name"] != "Canvas") continue;
        for (auto& panel : object["children"]) {
            if (panel["name"] == "MainButtons") panel["active"] = false;
            if (panel["name"] != "Shop") continue;
            panel["active"] = true;
            for (auto& child : panel["children"])
                if (child["name"] == "NoCoins") child["active"] = shortfall;
        }
    }
    std::ofstream(dst / "scenes" / "Main Menu.json") << doc.dump();
}

Shot Take(const rc::test::TempDir& dir, bool shortfall) {
    Shot shot;
    OpenShopCopy(dir.path() / "content", shortfall);
    const std::string png = (dir.path() / "shop.png").string();
    std::string args = "--content ";
    args.append(rc::test::Quote(dir.path() / "content")).append(" --data-dir ").append(rc::test::Quote(dir.path() / "data"));
    args.append(" --scene 'Main Menu' --frames 30 --window 540x960 --screenshot ").append(rc::test::Quote(png));
    rc::test::WindowResult ran = rc::test::RunProgramInWindow(args);
    shot.output = ran.out;
    shot.skipReason = ran.skipReason;
    if (!shot.skipReason.empty()) return shot;
    int channels = 0;
    std::unique_ptr<stbi_uc, void (*)(void*)> data(stbi_load(png.c_str(), &shot.width, &shot.height, &channels, 3), stbi_image_free);
    if (!data) {
        shot.failure = "no screenshot was saved; the program said:\n" + shot.output;
        return shot;
    }
    shot.pixels.assign(data.get(), data.get() + static_cast<size_t>(shot.width) * shot.height * 3);
    return shot;
}

template <bool kShortfall>
class ShopShot : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = std::make_unique<rc::test::TempDir>();
        shot_ = std::make_unique<Shot>(Take(*dir_, kShortfall));
    }
    static void TearDownTestSuite() {
        shot_.reset();
        dir_.reset();
    }
    void SetUp() override {
        if (!shot_->skipReason.empty()) GTEST_SKIP() << shot_->skipReason;
        ASSERT_TRUE(shot_->failure.empty()) << shot_->failure;
        ASSERT_EQ(shot_->width, 540);
        ASSERT_EQ(shot_->height, 960);
        EXPECT_EQ(shot_->output.find("error:"), std::string::npos) << shot_->output;
    }
    static const Shot& shot() { return *shot_; }

private:
    static inline std::unique_ptr<rc::test::TempDir> dir_;
    static inline std::unique_ptr<Shot> shot_;
};

bool White(Rgb c) { return c.r > 215 && c.g > 215 && c.b > 215; }
bool Red(Rgb c) { return c.r > 150 && c.r > c.g + 80 && c.r > c.b + 80; }
bool Green(Rgb c) { return c.g > 140 && c.g > c.r + 40 && c.g > c.b + 40; }
bool Gold(Rgb c) { return c.r > 200 && c.g > 150 && c.b < 110; }
bool Blue(Rgb c) { return c.b > 70 && c.b > c.r + 30 && c.b > c.g + 20; }
bool Cream(Rgb c) { return c.r > 220 && c.g > 200 && c.b > 160 && c.r > c.b; }
bool Dark(Rgb c) { return c.r < 110 && c.g < 110 && c.b < 130; }

int Colours(const Shot& s) {
    std::set<int> seen;
    for (int y = 0; y < s.height; y += 3)
        for (int x = 0; x < s.width; x += 3) {
            Rgb c = s.at(x, y);
            seen.insert((c.r >> 4) << 8 | (c.g >> 4) << 4 | (c.b >> 4));
        }
    return static_cast<int>(seen.size());
}

using ShopWindow = ShopShot<false>;

TEST_F(ShopWindow, IsNotBlankAndHasManyColours) {
    EXPECT_GT(Colours(shot()), 60);
}

TEST_F(ShopWindow, ShowsTheTitleTheFirstBallOnItsBackdropAndThePlayControl) {
    EXPECT_GT(shot().Count(170, 80, 370, 115, White), 150) << "the BALL SHOP title on its ribbon";
    EXPECT_GT(shot().Count(220, 330, 320, 430, Red), 2000) << "ball 0, red, in the middle";
    EXPECT_GT(shot().Count(0, 540, 30, 620, Blue), 1500) << "the carousel's backdrop at the left edge";
    EXPECT_GT(shot().Count(500, 340, 540, 420, Blue), 300) << "the next ball peeks in at the right edge";
    EXPECT_GT(shot().Count(180, 640, 360, 685, Gold), 1500) << "the price plate";
    EXPECT_GT(shot().Count(160, 785, 380, 830, Green), 2500) << "the play control of the owned ball";
    EXPECT_GT(shot().Count(260, 785, 380, 830, White), 100) << "PLAY written on it";
}

using ShortfallWindow = ShopShot<true>;

TEST_F(ShortfallWindow, ShowsTheOfferCardWithItsTexts) {
    EXPECT_GT(Colours(shot()), 60);
    EXPECT_GT(shot().Count(50, 560, 120, 620, Cream), 3000) << "the card";
    EXPECT_GT(shot().Count(60, 505, 480, 545, Dark), 150) << "the description on the card";
    EXPECT_GT(shot().Count(240, 620, 380, 690, White), 100) << "WATCH and the coins on the button";
    EXPECT_GT(shot().Count(220, 230, 320, 320, Red), 1500) << "the picture of ball 0";
}

} // namespace
