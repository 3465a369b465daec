#pragma once
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/ui/Ui.h"
#include "tests/support/GameEngine.h"
#include "tests/support/WindowShapes.h"

namespace rc::test {

// A shipped scene's UI laid out headless at one of the window shapes, read back in screen
// pixels: for the tests of where its panels' parts land.
class PanelLayout : public ::testing::TestWithParam<WindowShape> {
protected:
    GameEngine game;
    Engine& e = *game.engine;
    UiSystem* ui = nullptr;
    float scale = 1;  // screen pixels per reference pixel

    // Loads the scene and gives it the shape's screen.
    void LoadAtShape(const char* scene) {
        ASSERT_TRUE(e.scenes().LoadNow(scene)) << game.FirstLine();
        e.Service<Input>()->screenSize = GetParam().screen;
    }
    // Once the panels are in place: the UI and its scale for the shape.
    void Measure() {
        ui = e.Service<UiSystem>();
        scale = e.FindPath("Canvas")->GetComponent<Canvas>()->ScaleFor(GetParam().screen);
    }
    Rect At(const std::string& path) const {
        GameObject* go = e.FindPath(path);
        EXPECT_NE(go, nullptr) << path;
        auto r = go ? ui->ScreenRect(*go) : std::nullopt;
        EXPECT_TRUE(r) << path << " is not laid out";
        return r ? *r : Rect{};
    }
};

} // namespace rc::test
