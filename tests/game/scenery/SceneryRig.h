#pragma once
#include <string>

#include "tests/support/GameEngine.h"

namespace rc::test {

// A game engine with no scene: each test places the movers it looks at and steps frames of
// its own length.
struct SceneryRig {
    GameEngine g;
    Engine& e = *g.engine;

    SceneryRig() = default;
    explicit SceneryRig(std::filesystem::path content) : g(std::move(content)) {}

    GameObject* Object(const std::string& name, Vec3 at = Vec3(0)) {
        GameObject* go = e.CreateObject(name);
        go->transform().SetPosition(at);
        return go;
    }
    void Frames(int n, double seconds = 1.0 / 60) {
        for (int i = 0; i < n; ++i) e.Frame(seconds);
    }
    void Pause(bool on) { e.time().timeScale = on ? 0.f : 1.f; }
};

} // namespace rc::test
