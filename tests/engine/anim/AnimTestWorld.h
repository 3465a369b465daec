#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/anim/Anim.h"
#include "tests/support/TestEngine.h"

namespace rc::test {

// Counts the operations that animation events and timeline signals send.
struct Listener : Behaviour {
    std::map<std::string, int> calls;
    std::function<void()> onPing;
    void Ping() {
        ++calls["Ping"];
        if (onPing) onPing();
    }
    void Fire() { ++calls["Fire"]; }
    void DisablCheckPoint() { ++calls["DisablCheckPoint"]; }
    int count(const std::string& op) const {
        auto it = calls.find(op);
        return it == calls.end() ? 0 : it->second;
    }
};

// An engine with the animation types and loaders over a scratch content folder. Frames are an
// eighth of a second, so times add up exactly.
struct AnimWorld {
    static constexpr double kFrame = 0.125;

    TempDir dir;
    Log log;
    Engine engine{CapturingConfig(log, dir.path())};

    AnimWorld() {
        RegisterAnimTypes(engine.types());
        InstallAnim(engine);
        engine.types().Add<Listener>("Listener").Op("Ping", &Listener::Ping).Op("Fire", &Listener::Fire).Op("DisablCheckPoint", &Listener::DisablCheckPoint);
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Frame(kFrame);
    }
    void Resource(const std::string& path, const std::string& json) { dir.Write("resources/" + path + ".json", json); }
    std::string File(const std::string& path) const { return (dir.path() / "resources" / (path + ".json")).string(); }
    // An object that is switched off while a component is added and set up, then switched on,
    // so Awake and OnEnable see the configured fields.
    template <class T, class Setup>
    T* Make(GameObject* go, Setup&& setup) {
        bool was = go->activeSelf();
        go->SetActive(false);
        T* c = go->AddComponent<T>();
        setup(*c);
        go->SetActive(was);
        return c;
    }
    std::vector<std::string> Errors() const {
        std::vector<std::string> out;
        for (const auto& l : log.Captured())
            if (l.level == LogLevel::Error) out.push_back(l.text);
        return out;
    }
};

} // namespace rc::test
