#pragma once
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "engine/camera/Camera.h"
#include "engine/core/Core.h"
#include "engine/render/FontAtlas.h"

namespace rc::test {

// A scratch folder removed when the test ends.
class TempDir {
public:
    TempDir() {
        static int counter = 0;
        path_ = std::filesystem::temp_directory_path() /
                ("rollcourse-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }
    void Write(const std::string& relative, const std::string& text) const {
        auto file = path_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

private:
    std::filesystem::path path_;
};

// The font file the shipped content draws text with.
inline std::filesystem::path ContentFontFile() {
    return std::filesystem::path(ROLLCOURSE_CONTENT_DIR) / "resources" / (std::string(FontAtlas::kDefaultResource) + ".ttf");
}

inline EngineConfig CapturingConfig(Log& log, std::filesystem::path contentDir = ROLLCOURSE_CONTENT_DIR) {
    log.SetCapture(true);
    EngineConfig c;
    c.log = &log;
    c.contentDir = std::move(contentDir);
    c.reportUnknownOperations = true;  // a misspelt operation name shows up in the test's log
    return c;
}

// Steps the engine by whole frames of 1/60 s.
inline void Frames(Engine& e, int n) {
    for (int i = 0; i < n; ++i) e.Frame(1.0 / 60);
}

// The camera the renderer draws through (Camera::main finds it by its tag), at the origin
// looking along +z.
inline Camera* AddMainCamera(Engine& e) {
    GameObject* go = e.CreateObject("Main Camera");
    go->tag = "MainCamera";
    return go->AddComponent<Camera>();
}

} // namespace rc::test
