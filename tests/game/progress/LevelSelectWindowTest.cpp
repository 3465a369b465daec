// The level select drawn in a real window under Xvfb (Mesa's software GL), from the shipped
// menu scene with the panel opened in a copy of it, over stored lock states of every kind.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/support/WindowShot.h"

namespace {

namespace fs = std::filesystem;

using rc::test::Rgb;
using rc::test::WindowShot;

// The shipped content with the level select open from the start; every other file is the
// shipped one, through links.
void OpenLevelsCopy(const fs::path& dst) {
    rc::test::EditedContentCopy(dst, "Main Menu", [](nlohmann::json& doc) {
        rc::test::ForEachChildOf(doc, "Canvas", [](nlohmann::json& panel) {
            if (panel["name"] == "Levels") panel["active"] = true;
        });
    });
}

// Level 1 completed, level 2 unlocked, level 3 selected, the rest locked.
const char* kStates = R"({"scene": "Main Menu", "store": {"Not First Run": 1, "Level0": 2, "Level1": 1, "Level2": 1, "SelectedLevel": 2,
                          "Level3": 0, "Level4": 0, "Level5": 0}, "steps": [{"frames": 1}]})";

WindowShot Take(const rc::test::TempDir& dir) {
    OpenLevelsCopy(dir.path() / "content");
    dir.Write("states.json", kStates);
    const std::string data = rc::test::Quote(dir.path() / "data");
    rc::test::ProgramResult stored =
        rc::test::RunProgram("--headless --data-dir " + data + " --scenario " + rc::test::Quote(dir.path() / "states.json"));
    if (stored.exitCode != 0) {
        WindowShot shot;
        shot.failure = "the stored states were not written:\n" + stored.out;
        return shot;
    }
    std::string args = "--content ";
    args.append(rc::test::Quote(dir.path() / "content")).append(" --data-dir ").append(data);
    args.append(" --scene 'Main Menu' --frames 30 --window 540x960");
    return rc::test::TakeWindowShot(args, dir.path() / "levels.png");
}

using LevelSelectWindow = rc::test::SharedWindowShot<Take, true>;

bool White(Rgb c) { return c.r > 215 && c.g > 215 && c.b > 215; }
bool Green(Rgb c) { return c.g > 140 && c.g > c.r + 40 && c.g > c.b + 40; }
bool Blue(Rgb c) { return c.b > 150 && c.b > c.r + 60 && c.b > c.g + 20; }
bool Orange(Rgb c) { return c.r > 200 && c.g > 100 && c.g < 200 && c.b < 90; }
bool Grey(Rgb c) { return c.r > 140 && c.r < 225 && std::abs(c.r - c.g) < 16 && c.b >= c.r && c.b - c.r < 30; }
bool Ink(Rgb c) { return c.r < 90 && c.g < 90 && c.b < 120; }
bool Navy(Rgb c) { return c.b > 80 && c.b < 170 && c.r < 80 && c.b > c.r + 40; }

// Tile centres on the 540x960 window (y down): first row at y 355, second at 570.
constexpr int kLeft = 163, kRight = 378, kTop = 355, kBottom = 570;

int Around(const WindowShot& s, int x, int y, const std::function<bool(Rgb)>& pick) { return s.Count(x - 50, y - 50, x + 50, y + 50, pick); }

} // namespace

TEST_F(LevelSelectWindow, IsNotBlankAndHasManyColours) {
    EXPECT_GT(shot().Colours(), 60);
}

TEST_F(LevelSelectWindow, TheTitleIsWrittenOnItsRibbon) {
    EXPECT_GT(shot().Count(160, 115, 380, 145, White), 400) << "SELECT LEVEL";
}

TEST_F(LevelSelectWindow, EachStoredStateHasItsLook) {
    EXPECT_GT(Around(shot(), kLeft, kTop, Green), 4000) << "level 1 completed: green";
    EXPECT_GT(Around(shot(), kRight, kTop, Blue), 4000) << "level 2 unlocked: blue";
    EXPECT_GT(Around(shot(), kLeft, kBottom, Orange), 4000) << "level 3 selected: orange";
    EXPECT_GT(Around(shot(), kRight, kBottom, Grey), 4000) << "level 4 locked: grey";
}

TEST_F(LevelSelectWindow, OpenLevelsShowTheirNumberInAFrameLockedOnesHaveNoFrame) {
    for (auto [x, y] : {std::pair{kLeft, kTop}, std::pair{kRight, kTop}, std::pair{kLeft, kBottom}})
        EXPECT_GT(shot().Count(x - 25, y - 35, x + 25, y + 35, White), 300) << "the number on the tile at " << x << "," << y;
    EXPECT_GT(shot().Count(kLeft - 84, kTop - 84, kLeft - 72, kTop + 84, Navy), 800) << "the frame of an open level";
    EXPECT_LT(shot().Count(kRight - 84, kBottom - 84, kRight - 72, kBottom + 84, Navy), 100) << "no frame round a locked one";
}

TEST_F(LevelSelectWindow, NamesAndTheHintAreWritten) {
    EXPECT_GT(shot().Count(110, 458, 220, 480, Ink), 100) << "First Roll";
    EXPECT_GT(shot().Count(300, 672, 460, 694, Ink), 100) << "Ups and Downs, locked but named";
    EXPECT_GT(shot().Count(170, 740, 370, 760, Ink), 100) << "the swipe hint";
}
